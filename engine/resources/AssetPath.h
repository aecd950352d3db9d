#pragma once
// Resolving a name written inside an asset file (a map's tileset image)
// against that file's folder without letting it escape the asset root.

#include <string>

namespace fl {

/// Lexically resolves `relative` inside `folder` ("maps/" + "../art/a.png" ->
/// "art/a.png"). False for an empty or absolute name, backslashes, NULs, a
/// result naming no file, or one that climbs above the root (for a relative
/// folder, which is relative to the asset root) or above the folder itself
/// (for an absolute folder).
[[nodiscard]] bool resolveAssetPath(const std::string& folder, const std::string& relative, std::string* out);

}  // namespace fl
