// Start-up loading of textures and meshes from the asset archive, with the
// one reaction the show has to a missing or damaged member: the first such
// member is remembered, the caller gets a harmless stand-in (a black texture,
// an empty mesh) that was never built from the bad block, and the driver ends
// start-up with a message naming the member once the scene's init returns.
#pragma once

#include "assets/Mesh.h"
#include "assets/Texture.h"

// The archive that the loaders below read: the show's own (kArchiveName,
// found by showFile) unless a tool or test points it elsewhere; null or ""
// points it back.
void setAssetArchive(const char* path);
const char* assetArchive();

// Extracts `name`, builds the Texture (not uploaded) and releases the block.
// A member shorter than edge * edge * components bytes counts as damaged.
[[nodiscard]] Texture* loadTexture(const char* name, int edge, int components, bool clamp);

// One of the show's textures: its edge and components come from the member
// table (ShowMembers.h), the one place that says them; all are clamped. A
// name the table does not hold counts as missing.
[[nodiscard]] Texture* loadShowTexture(const char* name);
// The same, uploaded at once.
[[nodiscard]] Texture* loadUploadedShowTexture(const char* name);

// Extracts `name`, builds the Mesh (compiling its display list) and releases
// the block. A text the reader refuses counts as damaged.
[[nodiscard]] Mesh* loadMesh(const char* name);

// The first member that was missing or damaged since the last clear, or null.
const char* firstAssetFailure();
void clearAssetFailures();
