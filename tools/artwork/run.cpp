#include "run.h"

#include "bmp_writer.h"
#include "quantizer.h"

#include <exception>

namespace artwork {

indexed_picture render(const picture_spec& spec) {
    canvas drawn(spec.width, spec.height);
    painter p(drawn);
    spec.draw(p);
    return quantize(drawn, spec.backdrop);
}

int run(std::string_view deliverable_name, const std::string& outdir, std::ostream& errors) {
    const deliverable* d = find_deliverable(deliverable_name);
    if (d == nullptr) {
        errors << "artwork: no pictures for deliverable \"" << deliverable_name << "\"\n";
        return 1;
    }
    for (const picture_spec& spec : d->pictures) {
        std::string path = outdir + "/BITMAP_" + std::to_string(spec.id) + ".bmp";
        std::string error;
        try {
            if (!bmp_write(path, render(spec), &error)) {
                errors << "artwork: " << error << "\n";
                return 1;
            }
        } catch (const std::exception& e) {
            errors << "artwork: picture " << spec.id << " of " << d->name << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace artwork
