#include "registry.h"

#include <map>

namespace artwork {
namespace {

// Built on first use, so registrations from any translation unit find it ready.
std::map<std::string, deliverable, std::less<>>& deliverables() {
    static std::map<std::string, deliverable, std::less<>> table;
    return table;
}

} // namespace

registration::registration(std::string name, std::vector<picture_plan> pictures) {
    deliverable& d = deliverables()[name];
    d.name = std::move(name);
    d.pictures = std::move(pictures);
}

const deliverable* find_deliverable(std::string_view name) {
    auto it = deliverables().find(name);
    return it == deliverables().end() ? nullptr : &it->second;
}

std::vector<const deliverable*> all_deliverables() {
    std::vector<const deliverable*> result;
    for (const auto& [name, d] : deliverables())
        result.push_back(&d);
    return result;
}

} // namespace artwork
