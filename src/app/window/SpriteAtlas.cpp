/*
 * Packs square sprite cells into one square texture and remembers where each name lies. Init
 * paints the built-in icons into the first cells and keeps the rest for pictures that appear at
 * run time. Refresh, meant to run after Init, averages such a picture into a cell and records its
 * corners in the same name table that Find searches, so callers see no difference between the two
 * kinds. Texture rows run bottom first, while icons and pictures arrive top row first, so both
 * paths flip rows before the upload.
 */
#include "app/window/SpriteAtlas.h"

#include "app/window/Icons.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace parkhaven {

bool SpriteAtlas::Init() {
    const std::vector<std::string> names = Icons::Names();
    // The smallest square grid that holds the icons and the reserved cells: 40 icons plus 8 gives
    // 7 columns, or 896 pixels. The side then doubles up to 1024, which makes 8 cells a row and 64
    // in all.
    const int columns =
        static_cast<int>(std::ceil(std::sqrt(static_cast<double>(names.size() + pictureCells))));
    side = 1;
    while (side < columns * cellSize) {
        side *= 2;
    }
    const int perRow = side / cellSize;
    texture.Create(side, side, gl::Texture::Format::Rgba, true);
    int index = 0;
    std::vector<glm::u8vec4> flipped(static_cast<std::size_t>(cellSize) * cellSize);
    for (const std::string& name : names) {
        IconImage image = Icons::Paint(name, cellSize);
        if (image.size != cellSize) {
            // The index does not move here, so the next icon takes this cell and no gap is left.
            continue;
        }
        // Icons are painted top row first; textures start at the bottom.
        for (int row = 0; row < cellSize; ++row) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * cellSize, cellSize,
                        flipped.begin() + static_cast<std::ptrdiff_t>(cellSize - 1 - row) * cellSize);
        }
        const int x = (index % perRow) * cellSize;
        const int y = (index / perRow) * cellSize;
        texture.Update(x, y, cellSize, cellSize, flipped.data());
        const float s = static_cast<float>(side);
        frames[name] = {{static_cast<float>(x) / s, static_cast<float>(y) / s},
                        {static_cast<float>(x + cellSize) / s, static_cast<float>(y + cellSize) / s}};
        ++index;
    }
    texture.GenerateMipmaps();
    nextCell = index;
    cellCount = perRow * perRow;
    return true;
}

glm::vec2 SpriteAtlas::CellOrigin(int index) const {
    const int perRow = side / cellSize;
    return {static_cast<float>((index % perRow) * cellSize), static_cast<float>((index / perRow) * cellSize)};
}

void SpriteAtlas::Refresh(const engine::SpriteLibrary& library) {
    // Returning before seenRevision is stored means that a call made before Init does not mark the
    // pictures as uploaded.
    if (library.PicturesRevision() == seenRevision || side == 0) {
        return;
    }
    seenRevision = library.PicturesRevision();
    bool changed = false;
    std::vector<glm::u8vec4> cell(static_cast<std::size_t>(cellSize) * cellSize);
    library.ForEachPicture(
        [&](const std::string& name, const engine::Texture& picture, std::uint64_t revision) {
            PictureCell& slot = pictures[name];
            if (slot.revision == revision) {
                return;
            }
            if (slot.index < 0) {
                if (nextCell >= cellCount) {
                    engine::Log::Warning("no room left for the picture " + name + ": drawn as a plain panel");
                    // Remembering the revision keeps the warning from repeating until the picture
                    // is replaced.
                    slot.revision = revision;
                    return;
                }
                // The name keeps this cell for good, so a replacement overwrites its own pixels
                // instead of using up another cell.
                slot.index = nextCell++;
            }
            slot.revision = revision;
            // Each cell pixel averages the picture's pixels under it (premultiplied, as the atlas is);
            // rows go bottom first, as textures do.
            for (int y = 0; y < cellSize; ++y) {
                const int y0 = y * picture.height / cellSize;
                // At least one source row is read, even when the picture is smaller than the cell.
                // With 64 rows, cell row 3 reads row 1 alone; with 256 rows it averages rows 6 and
                // 7.
                const int y1 = std::max(y0 + 1, (y + 1) * picture.height / cellSize);
                for (int x = 0; x < cellSize; ++x) {
                    const int x0 = x * picture.width / cellSize;
                    const int x1 = std::max(x0 + 1, (x + 1) * picture.width / cellSize);
                    unsigned sum[4] = {0, 0, 0, 0};
                    for (int py = y0; py < y1; ++py) {
                        for (int px = x0; px < x1; ++px) {
                            const std::uint8_t* p =
                                &picture.pixels[(static_cast<std::size_t>(py) * picture.width + px) * 4];
                            // Colour is weighted by alpha before averaging, so transparent pixels
                            // do not bleed their hidden colour into the edges.
                            sum[0] += p[0] * p[3] / 255u;
                            sum[1] += p[1] * p[3] / 255u;
                            sum[2] += p[2] * p[3] / 255u;
                            sum[3] += p[3];
                        }
                    }
                    const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
                    cell[static_cast<std::size_t>(cellSize - 1 - y) * cellSize + x] =
                        glm::u8vec4(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                }
            }
            const glm::vec2 origin = CellOrigin(slot.index);
            texture.Update(static_cast<int>(origin.x), static_cast<int>(origin.y), cellSize, cellSize,
                           cell.data());
            const float s = static_cast<float>(side);
            frames[name] = {origin / s, (origin + glm::vec2(static_cast<float>(cellSize))) / s};
            changed = true;
        });
    // One rebuild covers the whole batch of uploads; without it the smaller mip levels would still
    // show the old cells.
    if (changed) {
        texture.GenerateMipmaps();
    }
}

std::optional<SpriteFrame> SpriteAtlas::Find(std::string_view name) const {
    auto it = frames.find(Icons::Resolve(name));
    if (it == frames.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace parkhaven
