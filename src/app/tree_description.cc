// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tree_description.h"

#include <QCoreApplication>

#include "tree/tree_drawing.h"

namespace {

// ND of 1 means alternating left and right and 3 means three at a time; any other value, including
// 2, zero or a negative one, is described as forking in two.
QString Forking(int32_t division) {
    if (division == 1)
        return QCoreApplication::translate("TreeDescription", "左右交互に分かれる木");
    if (division == 3) return QCoreApplication::translate("TreeDescription", "3 本ずつ分かれる木");
    return QCoreApplication::translate("TreeDescription", "2 本ずつ分かれる木");
}

QString Ends(const TreeParameters& p, bool cut) {
    // Leaves and flowers grow on the last level, which a cut tree does not reach.
    if (!p.LFOn || cut) return QCoreApplication::translate("TreeDescription", "葉なし");
    // An LT of 2 is flowers and 3 is autumn leaves; every other LT counts as plain leaves.
    if (p.LT == 2) return QCoreApplication::translate("TreeDescription", "花あり");
    if (p.LT == 3) return QCoreApplication::translate("TreeDescription", "紅葉あり");
    return QCoreApplication::translate("TreeDescription", "葉あり");
}

}  // namespace

// The levels counted are the cut level when CutLevel gives one, else NB: NB 20 cut at 12 reads as
// 12 levels with no leaves. A count of zero or less gives the blank-picture text. Passing levels
// as the %n count lets each translation pick its plural form.
QString TreeDescription(const TreeParameters& params) {
    const std::optional<int32_t> cut = CutLevel(params);
    const int32_t levels = cut.value_or(params.NB);
    if (levels <= 0)
        return QCoreApplication::translate("TreeDescription", "白い絵（枝はまだありません）");
    return QCoreApplication::translate("TreeDescription", "%n 段、%1、%2", nullptr, levels)
        .arg(Forking(params.ND), Ends(params, cut.has_value()));
}
