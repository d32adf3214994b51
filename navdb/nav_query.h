// What the development host and the tests read of a navigation database, without reaching into
// its state: its status and the published station lists, each read under nd_lock.
#pragma once

#include "nav_db.h"

#include <optional>
#include <string>
#include <vector>

enum class nav_list { vor, ndb, runway, intersection };

struct nav_listed_station {
    std::string ident; // up to the first zero byte of the identifier columns
    float latitude = 0;
    float longitude = 0;
    std::int32_t kind = KIND_UNKNOWN;
};

// The list's name as the scenario commands write it ("vor", "ndb", "runway", "intersection").
const char* nav_list_name(nav_list list);
std::optional<nav_list> nav_list_named(const std::string& name);

// 0 ready, otherwise the error of nav_db_open.
std::int32_t nav_db_status(const nav_db& db);

std::vector<nav_listed_station> nav_db_published(nav_db& db, nav_list list);

// The station NAV1 is tuned to, when the last scan found it.
std::optional<nav_listed_station> nav_db_tuned(nav_db& db);
