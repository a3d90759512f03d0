// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/growth_frames.h"

#include <algorithm>

int LevelCount(const PassPicture& picture) {
    int deepest = 0;
    for (const DrawOperation& op : picture.operations) deepest = std::max(deepest, op.depth);
    return deepest + 1;
}

void UpToLevel(const PassPicture& picture, int last, PassPicture& part) {
    part.width = picture.width;
    part.height = picture.height;
    part.cleared = picture.cleared;
    part.background = picture.background;
    // The operations keep their places in the element list, so it is shared whole.
    part.elements.assign(picture.elements.begin(), picture.elements.end());
    part.operations.clear();
    for (const DrawOperation& op : picture.operations)
        if (op.depth <= last) part.operations.push_back(op);
}
