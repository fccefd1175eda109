/*
 * Holds one process-wide table of sprite sizes and one of run-time pictures; registering a picture
 * writes to both under the same name.
 */
#include "engine/ui/SpriteLibrary.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary library;
    return library;
}

std::optional<glm::vec2> SpriteLibrary::NativeSize(std::string_view name) const {
    auto it = sizes.find(name);
    if (it == sizes.end()) {
        return std::nullopt;
    }
    return it->second;
}

void SpriteLibrary::RegisterPicture(std::string name, Texture picture) {
    // Four entries per pixel are required, so 2 by 3 needs 24; a mismatch leaves an earlier
    // picture of that name in place.
    if (picture.Empty() || picture.pixels.size() != static_cast<std::size_t>(picture.width) *
                                                        static_cast<std::size_t>(picture.height) * 4) {
        return;
    }
    sizes[name] = glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height));
    // Comes last because it moves from both arguments. The first revision is 1.
    pictures[std::move(name)] = {std::make_shared<const Texture>(std::move(picture)), ++picturesRevision};
}

void SpriteLibrary::ForEachPicture(
    const std::function<void(const std::string&, const Texture&, std::uint64_t)>& visit) const {
    for (const auto& [name, picture] : pictures) {
        visit(name, *picture.texture, picture.revision);
    }
}

} // namespace engine
