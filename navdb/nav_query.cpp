/*
 * Copies published stations into values the caller owns, so results stay usable after nd_lock is
 * released. One table ties each list to its name, its member of published_lists and the file its
 * line numbers refer to.
 */
#include "nav_query.h"

#include <algorithm>

namespace {

struct list_layout {
    nav_list list;
    const char* name;
    station_list published_lists::*published;
    nav_file_bit file;
};

// layout_of indexes this table by enum value, so the rows must keep the order in which nav_list
// declares its values.
constexpr list_layout LISTS[] = {
    {nav_list::vor, "vor", &published_lists::vor, NAV_FILE_VOR},
    {nav_list::ndb, "ndb", &published_lists::ndb, NAV_FILE_NDB},
    {nav_list::runway, "runway", &published_lists::runway, NAV_FILE_APT},
    {nav_list::intersection, "intersection", &published_lists::intersection, NAV_FILE_INT},
};

const list_layout& layout_of(nav_list list) {
    return LISTS[static_cast<int>(list)];
}

nav_listed_station listed(const nav_db& db, nav_file_bit file, const station_entry& e) {
    char ident[NAV_IDENTIFIER_MAX];
    nav_db_identifier(db, file, e.line, ident);
    // Five-character identifiers leave no zero in the buffer, so the search is bounded by its
    // width; 'S' 'F' 'O' 0 0 gives "SFO".
    return {std::string(ident, std::find(ident, ident + NAV_IDENTIFIER_MAX, '\0')), e.latitude,
            e.longitude, e.kind};
}

} // namespace

const char* nav_list_name(nav_list list) {
    return layout_of(list).name;
}

std::optional<nav_list> nav_list_named(const std::string& name) {
    for (const list_layout& l : LISTS)
        if (name == l.name) return l.list;
    return std::nullopt;
}

std::int32_t nav_db_status(const nav_db& db) {
    return db.nav_db_error;
}

std::vector<nav_listed_station> nav_db_published(nav_db& db, nav_list list) {
    const list_layout& l = layout_of(list);
    std::vector<nav_listed_station> stations;
    nav_db_lock(db);
    for (const station_entry& e : (db.published.*l.published).entries) {
        if (e.valid == 0) break;
        stations.push_back(listed(db, l.file, e));
    }
    nav_db_unlock(db);
    return stations;
}

std::optional<nav_listed_station> nav_db_tuned(nav_db& db) {
    nav_db_lock(db);
    // The whole entry is copied under the lock, so a scan publishing afterwards cannot mix two
    // stations in the result.
    station_entry tuned = db.published.tuned_station;
    nav_db_unlock(db);
    if (!tuned.valid) return std::nullopt;
    return listed(db, NAV_FILE_VOR, tuned);
}
