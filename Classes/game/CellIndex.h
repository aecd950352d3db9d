#pragma once
// An index from grid cell to the map objects of one shared list standing on
// it, in list order, so that a per-cell question costs the objects of a few
// cells instead of a walk of the whole list and still gets the answer (and
// the order) a walk would give.
//
// Objects are indexed by their column and row when they join. Entries are
// plain pointers: the list the index mirrors holds the references, and the
// index must leave an object exactly when the list does.

#include <cstddef>
#include <cstdint>
#include <vector>

class MapObject;

class CellIndex {
public:
    /// Forgets everything and indexes `objects` in their order on a map of `cols` x `rows` cells.
    template <class List>
    void rebuild(const List& objects, int cols, int rows) {
        _reset(cols, rows);
        for (const auto& object : objects) add(object.get());
    }
    /// Appends `object` (on the cell it names now) after every object already indexed.
    void add(MapObject* object);
    /// Removes every entry of `object`; true when there was one.
    bool remove(MapObject* object);
    void clear() { _reset(0, 0); }

    /// Appends to `out`, in the order they joined, the objects whose column and
    /// row lie in [c0, c1] x [r0, r1].
    void collect(int c0, int r0, int c1, int r1, std::vector<MapObject*>& out) const;

    size_t size() const { return _size; }
    int cols() const { return _cols; }
    int rows() const { return _rows; }

private:
    struct Entry {
        MapObject* object;
        uint64_t order;
        int col, row;
    };
    void _reset(int cols, int rows);
    std::vector<Entry>& _bucket(int col, int row);

    int _cols = 0;
    int _rows = 0;
    size_t _size = 0;
    uint64_t _nextOrder = 0;
    std::vector<std::vector<Entry>> _cells;
    // Objects on no cell of the map; every collect looks at them.
    std::vector<Entry> _outside;
};
