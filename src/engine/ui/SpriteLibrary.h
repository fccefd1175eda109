// The sprites the game knows by name, with their native sizes. Front ends draw them; the engine
// only needs their sizes.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SpriteLibrary {
public:
    static SpriteLibrary& Instance();

    void Register(std::string name, glm::vec2 nativeSize) { sizes[std::move(name)] = nativeSize; }
    std::optional<glm::vec2> NativeSize(std::string_view name) const;

    // A picture made at run time (a downloaded one, say) becomes the sprite `name`, its native
    // size the picture's; registering the name again replaces it. Front ends upload the pixels.
    void RegisterPicture(std::string name, Texture picture);
    // Grows with every picture registered: a front end compares it to see that something is new.
    std::uint64_t PicturesRevision() const { return picturesRevision; }
    // Each picture with the revision it was registered at.
    void
    ForEachPicture(const std::function<void(const std::string&, const Texture&, std::uint64_t)>& visit) const;

private:
    struct Picture {
        std::shared_ptr<const Texture> texture;
        std::uint64_t revision = 0;
    };
    std::map<std::string, glm::vec2, std::less<>> sizes;
    std::map<std::string, Picture, std::less<>> pictures;
    std::uint64_t picturesRevision = 0;
};

} // namespace engine
