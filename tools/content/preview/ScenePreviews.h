// Frames of the show's scenes drawn in software from our own assets, to
// judge the assets where they are used (640 x 480, supersampled).
#pragma once

#include "tools/content/drawing/Plane.h"
#include "tools/content/geometry/MeshBuilder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace content {

// Looks up an image or mesh of the content by member name.
struct AssetSource {
    std::function<const Image&(const std::string&)> image;
    std::function<const MeshBuilder&(const std::string&)> mesh;
};

// Pictures and meshes of the content builder made once, on first use; a
// name the builder does not know gives a grey picture.
class AssetCache {
public:
    AssetSource source();

private:
    std::map<std::string, Image> images_;
    std::map<std::string, MeshBuilder> meshes_;
};

Image previewTitle(const AssetSource& assets, std::uint32_t ms);
Image previewOrbit(const AssetSource& assets, std::uint32_t ms);
Image previewNight(const AssetSource& assets, std::uint32_t ms);
Image previewTunnel(const AssetSource& assets, std::uint32_t ms);
Image previewCandy(const AssetSource& assets, std::uint32_t ms);
Image previewGreetings(const AssetSource& assets, std::uint32_t ms);
Image previewLogo(const AssetSource& assets, std::uint32_t ms);

}  // namespace content
