/*
 * Files map objects in per-cell buckets, with one extra bucket for those off the map, and numbers
 * them as they join. remove looks in the object's present cell first and sweeps the rest if that
 * fails. collect gathers the buckets of a rectangle and sorts by number, so the answer follows
 * joining order, not cell order.
 */
#include "game/CellIndex.h"

#include <algorithm>

#include "game/objects/MapObject.h"

void CellIndex::_reset(int cols, int rows) {
    // A negative size becomes 0 here, because the cast to size_t below would turn it into a huge
    // count.
    _cols = std::max(cols, 0);
    _rows = std::max(rows, 0);
    _size = 0;
    _nextOrder = 0;
    _cells.assign(static_cast<size_t>(_cols) * static_cast<size_t>(_rows), {});
    _outside.clear();
}

std::vector<CellIndex::Entry>& CellIndex::_bucket(int col, int row) {
    if (col < 0 || row < 0 || col >= _cols || row >= _rows) return _outside;
    // Row by row: on a map 10 columns wide, column 3 of row 2 is slot 2 * 10 + 3 = 23.
    return _cells[static_cast<size_t>(row) * static_cast<size_t>(_cols) + static_cast<size_t>(col)];
}

void CellIndex::add(MapObject* object) {
    if (!object) return;
    const int col = object->getCol();
    const int row = object->getRow();
    _bucket(col, row).push_back({object, _nextOrder++, col, row});
    ++_size;
}

bool CellIndex::remove(MapObject* object) {
    bool found = false;
    auto drop = [&](std::vector<Entry>& bucket) {
        const size_t before = bucket.size();
        bucket.erase(std::remove_if(bucket.begin(), bucket.end(),
                                    [object](const Entry& e) { return e.object == object; }),
                     bucket.end());
        _size -= before - bucket.size();
        found = found || before != bucket.size();
    };
    if (!object) return false;
    // Looked up where it joined: the object may have changed cell since.
    drop(_bucket(object->getCol(), object->getRow()));
    if (!found) {
        for (auto& bucket : _cells) drop(bucket);
        drop(_outside);
    }
    return found;
}

void CellIndex::collect(int c0, int r0, int c1, int r1, std::vector<MapObject*>& out) const {
    std::vector<const Entry*> found;
    // Clamping keeps the slots in range: c0 = -1, c1 = 1 visits columns 0 and 1. On an empty map
    // cHi is -1, so nothing is visited.
    const int cLo = std::max(c0, 0), cHi = std::min(c1, _cols - 1);
    const int rLo = std::max(r0, 0), rHi = std::min(r1, _rows - 1);
    for (int r = rLo; r <= rHi; ++r) {
        for (int c = cLo; c <= cHi; ++c) {
            for (const Entry& e :
                 _cells[static_cast<size_t>(r) * static_cast<size_t>(_cols) + static_cast<size_t>(c)])
                found.push_back(&e);
        }
    }
    for (const Entry& e : _outside) {
        // Compared with the unclamped bounds and the cell stored at joining, so a rectangle
        // reaching past the edge finds these too.
        if (e.col >= c0 && e.col <= c1 && e.row >= r0 && e.row <= r1) found.push_back(&e);
    }
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    for (const Entry* e : found) out.push_back(e->object);
}
