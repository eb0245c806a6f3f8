// Frames of the show's scenes drawn in software from our own assets, to
// judge the assets where they are used (640 x 480, supersampled).
#pragma once

#include "tools/content/image/Plane.h"
#include "tools/content/mesh/MeshBuilder.h"

#include <cstdint>
#include <functional>
#include <string>

namespace content {

// Looks up an image or mesh of the content by member name.
struct AssetSource {
    std::function<const Image&(const std::string&)> image;
    std::function<const MeshBuilder&(const std::string&)> mesh;
};

Image previewTitle(const AssetSource& assets, std::uint32_t ms);
Image previewOrbit(const AssetSource& assets, std::uint32_t ms);
Image previewNight(const AssetSource& assets, std::uint32_t ms);
Image previewTunnel(const AssetSource& assets, std::uint32_t ms);
Image previewCandy(const AssetSource& assets, std::uint32_t ms);
Image previewGreetings(const AssetSource& assets, std::uint32_t ms);
Image previewLogo(const AssetSource& assets, std::uint32_t ms);

}  // namespace content
