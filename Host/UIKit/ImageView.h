#pragma once
// A view that shows one picture, shared with whoever else holds it.

#include "Host/UIKit/Image.h"
#include "Host/UIKit/View.h"

#include <memory>
#include <utility>

namespace HostUIKit
{
class ImageView : public View
{
public:
    explicit ImageView(const Rect& frame) : View(frame) {}

    const std::shared_ptr<Image>& GetImage() const { return m_Image; }
    /// Null clears the picture.
    void SetImage(std::shared_ptr<Image> image) { m_Image = std::move(image); }

private:
    std::shared_ptr<Image> m_Image;
};
} // namespace HostUIKit
