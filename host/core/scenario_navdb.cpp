// Scenario commands on the navigation database: open the simulator folder's NavData, scan it from
// the host's aircraft position and NAV1 identifier at a range, wait for the scan to publish, and
// check the published lists.
#include "scenario.h"

#include "navdb/nav_query.h"

#include "platform/path.h"
#include "platform/thread.h"
#include "runtime/vocabulary/tokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace host {

// The database of one run; it stays open from `navdb open` to `navdb close` or the run's end.
struct scenario_database {
    nav_db db;
    ~scenario_database() { nav_db_close(db); }
};

namespace {

scenario_database* database(scenario_context& c) {
    return c.navdb.get();
}

nav_db& open_database(scenario_context& c) {
    if (!database(c)) c.fail("the navigation database is not open (navdb open)");
    return database(c)->db;
}

nav_list list_of(scenario_context& c, const scenario_arg& arg) {
    if (std::optional<nav_list> list = nav_list_named(arg.text)) return *list;
    c.fail("no station list '" + arg.text + "' (vor, ndb, runway, intersection)");
}

std::vector<std::string> listed(nav_db& db, nav_list list) {
    std::vector<std::string> idents;
    for (const nav_listed_station& s : nav_db_published(db, list))
        idents.push_back(s.ident);
    return idents;
}

std::string joined(const std::vector<std::string>& idents) {
    std::string text;
    for (const std::string& ident : idents)
        text += (text.empty() ? "" : " ") + ident;
    return "[" + text + "]";
}

void navdb_open(scenario_context& c, const scenario_args& a) {
    // navdb open: NavData of the simulator folder
    c.need(a, 0, 0);
    c.navdb.reset();
    platform::path_set_base(c.host.sim_folder());
    auto d = std::make_shared<scenario_database>();
    nav_db_open(d->db);
    c.navdb = d;
}

void navdb_close(scenario_context& c, const scenario_args& a) {
    c.need(a, 0, 0);
    open_database(c);
    c.navdb.reset();
}

void navdb_scan(scenario_context& c, const scenario_args& a) {
    // navdb scan RANGE [low]: a scan from the host's position and NAV1 identifier
    c.need(a, 1, 2);
    nav_db& db = open_database(c);
    if (nav_db_status(db) != 0)
        c.fail("the navigation database has error " + std::to_string(nav_db_status(db)));
    bool low = a.size() == 2;
    if (low && a[1].text != "low") c.fail("usage: " + c.command->usage);
    scan_snapshot s;
    s.latitude_token = c.host.vars().read_number(token::LATITUDE);
    s.longitude_token = c.host.vars().read_number(token::LONGITUDE);
    s.nd_range = static_cast<std::int32_t>(c.integer(a[0], "range"));
    std::string nav1 = c.host.vars().read_text(token::NAV1_IDENT);
    std::memcpy(s.nav1_ident, nav1.data(), std::min(nav1.size(), sizeof s.nav1_ident));
    nav_db_request_scan(db, low ? 1 : 2);
    if (!nav_db_poll(db, s)) c.fail("a scan is still running (navdb wait)");
}

void navdb_wait(scenario_context& c, const scenario_args& a) {
    // navdb wait: until the running scan has published
    c.need(a, 0, 0);
    nav_db& db = open_database(c);
    nav_db_wait(db);
    if (!nav_db_take_redraw(db)) c.fail("no scan has published since the last wait");
}

void navdb_print(scenario_context& c, const scenario_args& a) {
    // navdb print: the published lists, one station a line
    c.need(a, 0, 0);
    nav_db& db = open_database(c);
    for (nav_list list : {nav_list::vor, nav_list::ndb, nav_list::runway, nav_list::intersection}) {
        int n = 0;
        for (const nav_listed_station& s : nav_db_published(db, list))
            std::printf("%s %d %s %.5f %.5f kind %d\n", nav_list_name(list), n++, s.ident.c_str(),
                        s.latitude, s.longitude, s.kind);
    }
    if (std::optional<nav_listed_station> tuned = nav_db_tuned(db))
        std::printf("tuned %s %.5f %.5f kind %d\n", tuned->ident.c_str(), tuned->latitude,
                    tuned->longitude, tuned->kind);
}

void expect_navdb(scenario_context& c, const scenario_args& a) {
    if (a.empty()) c.fail("usage: " + c.command->usage);
    nav_db& db = open_database(c);
    const std::string& what = a[0].text;
    if (what == "status") {
        // expect navdb status N
        c.need(a, 2, 2);
        long status = c.integer(a[1], "status");
        if (nav_db_status(db) != status)
            c.fail("the navigation database has status " + std::to_string(nav_db_status(db)));
    } else if (what == "count") {
        // expect navdb count LIST N
        c.need(a, 3, 3);
        std::vector<std::string> idents = listed(db, list_of(c, a[1]));
        if (static_cast<long>(idents.size()) != c.integer(a[2], "count"))
            c.fail(a[1].text + " lists " + std::to_string(idents.size()) + ": " + joined(idents));
    } else if (what == "has" || what == "lacks") {
        // expect navdb has|lacks LIST "IDENT"
        c.need(a, 3, 3);
        std::vector<std::string> idents = listed(db, list_of(c, a[1]));
        bool has = std::find(idents.begin(), idents.end(), a[2].text) != idents.end();
        if (has != (what == "has")) c.fail(a[1].text + " lists " + joined(idents));
    } else if (what == "tuned") {
        // expect navdb tuned "IDENT" | none
        c.need(a, 2, 2);
        std::optional<nav_listed_station> tuned = nav_db_tuned(db);
        std::string found = tuned ? tuned->ident : "none";
        std::string wanted = a[1].quoted ? a[1].text : (a[1].text == "none" ? "none" : "");
        if (wanted.empty()) c.fail("usage: " + c.command->usage);
        if (found != wanted) c.fail("the tuned station is " + found);
    } else {
        // expect navdb LIST INDEX "IDENT"
        c.need(a, 3, 3);
        std::vector<std::string> idents = listed(db, list_of(c, a[0]));
        long index = c.integer(a[1], "entry");
        if (index < 0 || index >= static_cast<long>(idents.size()) || idents[index] != a[2].text)
            c.fail(a[0].text + " lists " + joined(idents));
    }
}

// The navigation display's own scan runs on its thread; a scenario waits for it before the frame
// that shows its lists.
void wait_threads(scenario_context& c, const scenario_args& a) {
    c.need(a, 0, 0);
    platform::thread_wait_all();
}

} // namespace

void add_navdb_commands(scenario_registry& r) {
    r.add({"wait threads", "wait threads", wait_threads});
    r.add({"navdb open", "navdb open", navdb_open});
    r.add({"navdb close", "navdb close", navdb_close});
    r.add({"navdb scan", "navdb scan RANGE [low]", navdb_scan});
    r.add({"navdb wait", "navdb wait", navdb_wait});
    r.add({"navdb print", "navdb print", navdb_print});
    r.add({"expect navdb",
           "expect navdb status N | count LIST N | has LIST \"IDENT\" | lacks LIST \"IDENT\" | "
           "tuned \"IDENT\"|none | LIST INDEX \"IDENT\"",
           expect_navdb});
}

} // namespace host
