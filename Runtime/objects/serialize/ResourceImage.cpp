/*
 * Loads a whole file into one labelled heap block that the image owns until its destructor, or
 * records just the path. Null data with size 0 therefore means path only, an empty file or a
 * failed load, and only the last is reported.
 */
#include "Runtime/objects/serialize/ResourceImage.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"

ResourceImage::ResourceImage(const std::string& path, bool loadData) : m_Path(path)
{
    if (!loadData)
        return;

    const int64_t size = FileSizeOf(path);
    File file;
    bool complete = false;
    if (size >= 0 && file.Open(path, kFileModeRead, kFileOpenSilent))
    {
        m_Size = static_cast<size_t>(size);
        // An empty file counts as complete without an allocation; otherwise a short read fails
        // like a missing file.
        if (m_Size == 0)
            complete = true;
        else
        {
            m_Data = static_cast<unsigned char*>(VELTO_MALLOC(kMemResource, m_Size));
            complete = m_Data != nullptr && file.Read(m_Data, m_Size) == m_Size;
        }
        file.Close();
    }
    if (!complete)
    {
        ErrorString("Resource image couldn't be loaded completely");
        // Half an image would hand out garbage; none makes its users report it.
        VELTO_FREE(kMemResource, m_Data);
        m_Data = nullptr;
        m_Size = 0;
    }
}

ResourceImage::~ResourceImage()
{
    VELTO_FREE(kMemResource, m_Data);
}

const char* ResourceImage::GetExtension(ResourceImageGroup group)
{
    // Indexed by ResourceImageGroup, so the order must match the enum; values outside it give an
    // empty string.
    static const char* const kExtensions[kResourceImageGroupCount] = {"resG", "res", "resS"};
    return group >= 0 && group < kResourceImageGroupCount ? kExtensions[group] : "";
}
