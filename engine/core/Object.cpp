/*
 * Tracks objects in a table so that a slot and generation pair can stand for a pointer that may
 * have gone. The Object constructor registers, the destructor releases, and Retire lies between
 * them for an object that should count as dead while its memory still exists. A freed slot is used
 * again under a new generation, so old pairs don't reach the new object.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace eng {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool retired = true;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
};
// Never destroyed: objects kept in other statics (asset caches) may die after it at exit.
Table& table() {
    static Table* t = new Table();
    return *t;
}
}  // namespace

Object::Object() { ObjectTable::Register(this); }
Object::~Object() { ObjectTable::Release(this); }
bool Object::Alive() const { return !ObjectTable::IsRetired(this); }

void ObjectTable::Register(Object* o) {
    Table& t = table();
    uint32_t idx;
    if (!t.freeList.empty()) {
        idx = t.freeList.back();
        t.freeList.pop_back();
    } else {
        idx = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    // Taken after the push_back, which may move the slots.
    Slot& s = t.slots[idx];
    s.object = o;
    s.retired = false;
    o->_slot = idx;
    o->_generation = s.generation;
}

Object* ObjectTable::Resolve(uint32_t slot, uint32_t generation) {
    Table& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    // Slot 0 stays retired, so it resolves to null without its own test.
    if (s.generation != generation || s.retired) return nullptr;
    return s.object;
}

// Unlike Resolve, still true for a retired object until it is released.
bool ObjectTable::Exists(uint32_t slot, uint32_t generation) {
    Table& t = table();
    if (slot == 0 || slot >= t.slots.size()) return false;
    const Slot& s = t.slots[slot];
    return s.object && s.generation == generation;
}

void ObjectTable::Retire(Object* o) {
    Table& t = table();
    if (o->_slot == 0 || o->_slot >= t.slots.size()) return;
    Slot& s = t.slots[o->_slot];
    if (s.object == o) s.retired = true;
    ++s_retirements;
}

bool ObjectTable::IsRetired(const Object* o) {
    Table& t = table();
    if (o->_slot == 0 || o->_slot >= t.slots.size()) return true;
    const Slot& s = t.slots[o->_slot];
    return s.object != o || s.retired || s.generation != o->_generation;
}

void ObjectTable::Release(Object* o) {
    Table& t = table();
    if (o->_slot == 0 || o->_slot >= t.slots.size()) return;
    Slot& s = t.slots[o->_slot];
    if (s.object != o) return;
    s.object = nullptr;
    s.retired = true;
    // Makes pairs handed out for the old object stale before the slot is reused.
    s.generation++;
    ++s_retirements;
    t.freeList.push_back(o->_slot);
    // Slot 0 marks the object as unregistered, so a second Release does nothing.
    o->_slot = 0;
}

}  // namespace eng
