/*
 * Builds a property from its parsed texts, sorting the bracketed attributes into flag bits and
 * kept texts.
 */
#include "Runtime/shaders/tintora/ParserShader.h"

#include "Runtime/core/utilities/WordUtility.h"

namespace Tintora
{
ParserProperty::ParserProperty(std::string propertyName, std::string propertyDescription, int propertyType,
                               const std::vector<std::string>& attributeTexts)
    : name(std::move(propertyName)), description(std::move(propertyDescription)), type(propertyType)
{
    for (const std::string& text : attributeTexts)
    {
        // StrICmp gives 0 on a match: {"hideininspector", "Toggle"} yields flags 1 and attributes
        // {"Toggle"}. Repeating a flag text changes nothing.
        if (StrICmp(text.c_str(), "HideInInspector") == 0)
            flags |= kPropertyHideInInspector;
        else if (StrICmp(text.c_str(), "PerRendererData") == 0)
            flags |= kPropertyPerRendererData;
        else
            attributes.push_back(text);
    }
}
} // namespace Tintora
