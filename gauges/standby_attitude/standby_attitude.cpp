// Standby attitude indicator: a horizon card that moves with pitch and turns with bank behind the
// fixed miniature aircraft, and a bank scale ring that turns with it. Two sprites, one clamp.
#include "gauges/standby_attitude/layout.h"
#include "runtime/elements.h"
#include "runtime/text.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

namespace {

// Pitch and bank reach the picture through two nested sprites: the face holds the horizon card,
// and the card holds the bank ring. Each sprite reads its own simulator variables, so no code here
// passes values between them. The face and both sprites share this failure list, which FAILURE_END
// closes, so one entry covers the whole instrument.
failure_entry failures[] = {failure(8, FAILURE_FREEZE), FAILURE_END};

// The card moves at most 43 degrees either way.
double HOST_CALL clamp_pitch(module_var* var) {
    // The limit applies to degrees, before the card's scale of 2 pixels per degree: pitch 10 gives
    // 20 pixels, while pitch 60 is held at 43 and gives 86.
    return clamp_value(var->value.real, -43, 43);
}

// The ring has no y entry, only an angle. Its token and its scale of -1 must match the card's, or
// the bank scale would turn apart from the horizon: a bank of 20 gives -20 for both.
sprite_element bank_ring = {.header =
                                element_header_of(ELEMENT_SPRITE, {.resource_id = layout::RING.id,
                                                                   .position = layout::RING_AT,
                                                                   .image_flags = IMAGE_FLAGS_CLEAR,
                                                                   .failures = failures,
                                                                   .pivot = layout::RING_PIVOT}),
                            .angle = {.var = {.token = token::BANK}, .scale = -1.0},
                            .texture_scale_x = float(layout::RING_SCALE),
                            .texture_scale_y = float(layout::RING_SCALE),
                            .host_option_1 = 48,
                            .host_option_2 = 48};

// Each child list ends with nullptr and takes the address of an element defined above it, hence
// the innermost-first order.
element_header* card_children[] = {&bank_ring.header, nullptr};

sprite_element horizon_card = {
    .header = element_header_of(ELEMENT_SPRITE, {.resource_id = layout::CARD.id,
                                                 .position = layout::CARD_AT,
                                                 .image_flags = IMAGE_FLAGS_CLEAR,
                                                 .children = card_children,
                                                 .failures = failures,
                                                 .pivot = layout::CARD_PIVOT}),
    .y = {.var = {.token = token::PITCH},
          .callback = clamp_pitch,
          .scale = layout::CARD_PIXELS_PER_DEGREE},
    .angle = {.var = {.token = token::BANK}, .scale = -1.0},
    .texture_scale_x = float(layout::CARD_SCALE),
    .texture_scale_y = float(layout::CARD_SCALE),
    .host_option_1 = 76,
    .host_option_2 = 76};

element_header* face_children[] = {&horizon_card.header, nullptr};

static_element face = static_picture({.resource_id = layout::FACE.id,
                                      .image_flags = IMAGE_FLAGS_CLEAR,
                                      .children = face_children,
                                      .failures = failures});

element_header* elements[] = {&face.header, nullptr};

// The region only offers help; it has no child areas and sends no events. MOUSE_END closes the
// region, MOUSE_LIST_END the table.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = help::ATTITUDE_INDICATOR},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-R4D-Attitude-FS98-v1s", elements, 100);

// No separate variables are listed, since pitch and bank sit inside the sprites.
const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
