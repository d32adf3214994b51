/*
 * Takes a registered deliverable from its drawing functions to bitmap files: each plan is painted
 * on a fresh canvas, quantized and written before the next one starts.
 */
#include "run.h"

#include "bmp_writer.h"
#include "quantizer.h"

#include <exception>

namespace artwork {

// plan.draw must not be null, as it is called unchecked. Exceptions from drawing pass through to
// the caller.
indexed_picture render(const picture_plan& plan) {
    canvas drawn(plan.width, plan.height);
    painter p(drawn);
    plan.draw(p);
    return plan.palette != nullptr ? quantize_to_palette(drawn, plan.backdrop, *plan.palette)
                                   : quantize(drawn, plan.backdrop);
}

int run(std::string_view deliverable_name, const std::string& outdir, std::ostream& errors) {
    const deliverable* d = find_deliverable(deliverable_name);
    if (d == nullptr) {
        errors << "artwork: no pictures for deliverable \"" << deliverable_name << "\"\n";
        return 1;
    }
    // The first failure ends the run, leaving the files already written in place.
    for (const picture_plan& plan : d->pictures) {
        std::string path = outdir + "/BITMAP_" + std::to_string(plan.id) + ".bmp";
        std::string error;
        try {
            if (!bmp_write(path, render(plan), &error)) {
                errors << "artwork: " << error << "\n";
                return 1;
            }
        } catch (const std::exception& e) {
            errors << "artwork: picture " << plan.id << " of " << d->name << ": " << e.what()
                   << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace artwork
