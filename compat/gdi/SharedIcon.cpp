/*
 * Makes an icon at its first request and keeps it in a map that owns it and never drops an entry.
 */
#include "SharedIcon.h"

#include "IconImage.h"
#include "Resources.h"

#include <map>
#include <memory>

HICON AfxLoadSharedIcon(UINT id) {
    static std::map<UINT, std::unique_ptr<IconImage>> loaded;
    auto it = loaded.find(id);
    if (it != loaded.end())
        return it->second.get();
    const IconResource* resource = AfxFindIcon(id);
    // A failed lookup is not remembered, so the next call searches again.
    if (resource == nullptr)
        return nullptr;
    return loaded.emplace(id, std::make_unique<IconImage>(resource->images)).first->second.get();
}
