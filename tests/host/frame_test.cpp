// The standard gauge routines of the runtime, driven through a fixture module's gauge header
// against a service table that records every call: which services run, in which order, with
// which arguments, and what each routine hands back to the host.
#include "runtime/host.h"

#include "platform/library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One recorded call with its arguments as plain words. Words that a service does not take stay 0,
// so an expectation may leave out the trailing ones: {"var_bind", 116} equals a record whose b and
// c are 0.
struct service_call {
    std::string service;
    std::uintptr_t a = 0, b = 0, c = 0;
    bool operator==(const service_call&) const = default;
};

// GoogleTest prints a mismatch through this operator, which it finds because it sits in the same
// namespace as the type. The words come out in hexadecimal, so token 116 is shown as 74.
std::ostream& operator<<(std::ostream& out, const service_call& call) {
    return out << call.service << "(" << std::hex << call.a << ", " << call.b << ", " << call.c
               << ")";
}

// Shared by all the stubs below, which append to it in the order they run. open() empties it, and
// a test clears it again before steps whose calls it wants to see alone.
std::vector<service_call> calls;
picture_record root_picture{.bytes_per_pixel = 1, .width = 20, .height = 10, .pitch = 20};

// Each service answers with its own table offset plus 0x100, so a routine that hands back the
// wrong service's result is seen.
template <typename... Args> u32 record(const char* service, u32 result, Args... args) {
    // Room for three arguments, one for each of a, b and c. The comma fold below fills the slots
    // from left to right, and the slots left over stay 0.
    std::uintptr_t words[3] = {};
    int i = 0;
    ((words[i++] = (std::uintptr_t)(args)), ...);
    calls.push_back({service, words[0], words[1], words[2]});
    return result;
}

// Uses the same cast as record, so a pointer in an expectation equals the word that was recorded
// for it.
template <typename T> std::uintptr_t word(T value) {
    return (std::uintptr_t)(value);
}

u32 HOST_CALL query(element_header* root) {
    return record("query", 0x160, root);
}
u32 HOST_CALL install(element_header* root, u32 parameter) {
    // As the host does: the root's picture record exists once install has loaded the pictures.
    reinterpret_cast<static_element*>(root)->picture = &root_picture;
    return record("install", 0x164, root, parameter);
}
u32 HOST_CALL initialize(element_header* root) {
    return record("initialize", 0x168, root);
}
u32 HOST_CALL update(element_header* root) {
    return record("update", 0x16c, root);
}
u32 HOST_CALL generate(element_header* root, u32 parameter) {
    return record("generate", 0x170, root, parameter);
}
u32 HOST_CALL draw(element_header* root) {
    return record("draw", 0x174, root);
}
// Undoes what install did to the root, which no longer points at root_picture once its tree is
// released.
u32 HOST_CALL kill(element_header* root) {
    reinterpret_cast<static_element*>(root)->picture = nullptr;
    return record("kill", 0x17c, root);
}
u32 HOST_CALL mouse_prepare(mouse_rect* rects, gauge_header* header, u32* size) {
    return record("mouse_prepare", 0x180, rects, header, size);
}
u32 HOST_CALL mouse_register(mouse_rect* rects, gauge_header* header) {
    return record("mouse_register", 0x184, rects, header);
}
u32 HOST_CALL mouse_unregister(mouse_rect* rects, gauge_header* header) {
    return record("mouse_unregister", 0x188, rects, header);
}
u32 HOST_CALL send_event(u32 id, i32 parameter) {
    return record("send_event", 0x190, id, parameter);
}
// The token is recorded instead of the variable's address, because a test knows the token but not
// where the module keeps the variable.
u32 HOST_CALL var_bind(module_var* var) {
    return record("var_bind", 0x198, var->token);
}
u32 HOST_CALL var_read(module_var* var) {
    return record("var_read", 0x1a0, var->token);
}

// The table starts zeroed, so an entry that is not set below stays zero; a new service needs both
// a stub and a line here.
host_service_table recording_table() {
    host_service_table table{};
    table.elements_query = query;
    table.elements_install = install;
    table.elements_initialize = initialize;
    table.elements_update = update;
    table.elements_generate = generate;
    table.elements_draw = draw;
    table.elements_kill = kill;
    table.mouse_prepare = mouse_prepare;
    table.mouse_register = mouse_register;
    table.mouse_unregister = mouse_unregister;
    table.send_event = send_event;
    table.var_bind = var_bind;
    table.var_read = var_read;
    return table;
}

// Has to outlive each test, because open() leaves its address in the module's import table until
// TearDown takes it out.
host_service_table services = recording_table();

// Plays the host's part for one module: looks up its two exported tables, puts the recording
// services in and keeps its first gauge and that gauge's root element. Tests name their module
// through open().
class FrameRoutines : public ::testing::Test {
protected:
    platform::library* lib = nullptr;
    gauge_linkage* linkage = nullptr;
    gauge_import_table* imports = nullptr;
    gauge_header* header = nullptr;
    element_header* root = nullptr;
    host_service_table* shipped = nullptr; // the ImportTable pointer as the module came

    // The ASSERT checks in here only leave this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise a test would go on with null pointers.
    void open(const std::string& name) {
        lib = platform::library_open(std::string(FIXTURE_SIM) + "/Gauges/" + name + ".gau");
        ASSERT_NE(lib, nullptr) << platform::library_error();
        linkage = static_cast<gauge_linkage*>(platform::library_symbol(lib, "Linkage"));
        imports = static_cast<gauge_import_table*>(platform::library_symbol(lib, "ImportTable"));
        ASSERT_NE(linkage, nullptr);
        ASSERT_NE(imports, nullptr);
        // Read before the next line overwrites it, since the linkage test checks the value the
        // module came with.
        shipped = imports->host.services;
        imports->host.services = &services;
        header = linkage->gauges[0];
        root = header->elements[0];
        calls.clear();
    }
    // Runs even when open() stopped half way, hence the null checks. The import table lies inside
    // the module, so it is reset before the library is closed.
    void TearDown() override {
        if (imports != nullptr) imports->host.services = nullptr;
        if (lib != nullptr) platform::library_close(lib);
    }
    // The gauge's mouse rectangles, as install hands them to the host.
    std::uintptr_t rects() {
        // Runs a whole install and takes the first argument of the second call, mouse_prepare.
        // With no mouse boxes only the install call is recorded, and the answer is 0. The calls
        // stay in the list, so the caller clears them.
        calls.clear();
        header->install(0);
        return calls.size() > 1 ? calls[1].a : 0;
    }
};

TEST_F(FrameRoutines, InstallLoadsThePicturesThenPreparesAndRegistersTheMouseBoxes) {
    ASSERT_NO_FATAL_FAILURE(open("frame_calls"));
    EXPECT_EQ(header->install(0x2A), 1u); // not what any service returned
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (service_call{"install", word(root), 0x2A}));
    // The recorded word is turned back into a pointer to look at the list itself; the count
    // asserted above makes the index valid.
    const auto* list = reinterpret_cast<const mouse_rect*>(calls[1].a);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].type, u32{MOUSE_REGION});
    // The size is the address of the width field of the root's picture record.
    EXPECT_EQ(calls[1],
              (service_call{"mouse_prepare", word(list), word(header), word(&root_picture.width)}));
    EXPECT_EQ(calls[2], (service_call{"mouse_register", word(list), word(header)}));
}

TEST_F(FrameRoutines, InitializeBindsStandAloneVariablesInDeclarationOrderThenTheTree) {
    ASSERT_NO_FATAL_FAILURE(open("frame_calls"));
    EXPECT_EQ(header->initialize(), 0x168u); // the last service's result
    // Token 116 comes before 61, so a routine that bound its variables sorted by token would fail
    // here.
    std::vector<service_call> expected = {
        {"var_bind", 116}, {"var_bind", 61}, {"initialize", word(root)}};
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameRoutines, KillUnregistersTheMouseBoxesBeforeReleasingTheTree) {
    ASSERT_NO_FATAL_FAILURE(open("frame_calls"));
    // Kill must name the very list that install registered, so install runs first and its calls
    // are then dropped.
    std::uintptr_t list = rects();
    calls.clear();
    EXPECT_EQ(header->kill(), 0x17cu);
    std::vector<service_call> expected = {{"mouse_unregister", list, word(header)},
                                          {"kill", word(root)}};
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameRoutines, EveryOtherRoutineForwardsTheRootAndHandsBackTheServiceResult) {
    ASSERT_NO_FATAL_FAILURE(open("frame_calls"));
    // Lambdas without captures convert to plain function pointers, which lets one table hold
    // routines with and without a parameter. The parameter is 0 where there is none, like the
    // unused word of the record.
    struct {
        const char* service;
        u32 (*call)(gauge_header*);
        u32 result;
        std::uintptr_t parameter;
    } cases[] = {
        {"query", [](gauge_header* h) { return h->query(); }, 0x160, 0},
        {"update", [](gauge_header* h) { return h->update(); }, 0x16c, 0},
        {"generate", [](gauge_header* h) { return h->generate(7); }, 0x170, 7},
        {"draw", [](gauge_header* h) { return h->draw(); }, 0x174, 0},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(c.call(header), c.result) << c.service;
        std::vector<service_call> expected = {{c.service, word(root), c.parameter}};
        EXPECT_EQ(calls, expected) << c.service;
    }
}

TEST_F(FrameRoutines, GaugeWithoutMouseBoxesOrVariablesCallsOnlyTheElementServices) {
    ASSERT_NO_FATAL_FAILURE(open("elements"));
    EXPECT_EQ(header->install(3), 1u);
    EXPECT_EQ(header->initialize(), 0x168u);
    EXPECT_EQ(header->kill(), 0x17cu);
    // The list was not cleared between the three routines, so one comparison shows both their
    // order and that no mouse or variable call came in between.
    std::vector<service_call> expected = {
        {"install", word(root), 3}, {"initialize", word(root)}, {"kill", word(root)}};
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameRoutines, LinkageNamesTheOneGaugeAndOneEmptyRoutineForInitAndDeinit) {
    ASSERT_NO_FATAL_FAILURE(open("frame_calls"));
    EXPECT_EQ(linkage->module_id, MODULE_ID);
    // The OR is 0 only when all three words are.
    EXPECT_EQ(linkage->zero[0] | linkage->zero[1] | linkage->zero[2], 0u);
    EXPECT_NE(linkage->gauges[0], nullptr);
    EXPECT_EQ(linkage->gauges[1], nullptr);
    EXPECT_EQ(imports->host.id, SERVICE_TABLE_ID);
    EXPECT_EQ(shipped, nullptr);
    EXPECT_EQ(imports->end.id, 0u);
    EXPECT_EQ(imports->end.services, nullptr);
    ASSERT_NE(linkage->module_init, nullptr);
    EXPECT_EQ(linkage->module_init, linkage->module_deinit);
    linkage->module_init();
    linkage->module_deinit();
    EXPECT_TRUE(calls.empty());
}

} // namespace
