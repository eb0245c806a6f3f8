/*
 * Builds members and tune on first use into a function-local static, skipping the tune when the
 * members report an error; lookups scan that one copy, so returned pointers stay valid.
 */
#include "ContentFixture.h"

const BuiltContent& builtContent() {
    static const BuiltContent built = [] {
        BuiltContent b;
        b.members = content::buildMembers(b.error);
        if (b.error.empty()) b.tune = content::buildTune(b.error);
        return b;
    }();
    return built;
}

const std::vector<std::uint8_t>* memberData(const std::string& name) {
    for (const content::Member& m : builtContent().members) {
        if (m.name == name) return &m.data;
    }
    return nullptr;
}
