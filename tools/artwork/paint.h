// What a shape is filled with: one colour, a linear or radial gradient between two colours, or
// stripes of two colours.
#pragma once

#include "colour.h"
#include "point.h"

#include <algorithm>
#include <cmath>

namespace artwork {

class paint {
public:
    paint(colour c) : from_colour_(c), to_colour_(c) {} // NOLINT: a colour is a paint

    // `a` at `from`, `b` at `to`, constant beyond both ends.
    static paint linear(point from, colour a, point to, colour b) {
        paint p(a);
        p.kind_ = kind::linear, p.from_ = from, p.to_ = to, p.to_colour_ = b;
        return p;
    }
    // `inner` at `centre`, `outer` at `radius` and beyond.
    static paint radial(point centre, double radius, colour inner, colour outer) {
        paint p(inner);
        p.kind_ = kind::radial, p.from_ = centre, p.length_ = radius, p.to_colour_ = outer;
        return p;
    }

    // Bands `band_width` pixels wide, alternating `a` and `b`, across the direction `degrees`: a
    // barber-pole pattern along a needle.
    static paint stripes(colour a, colour b, double band_width, double degrees) {
        paint p(a);
        p.kind_ = kind::stripes, p.to_colour_ = b, p.length_ = band_width;
        p.to_ = polar({}, 1, degrees); // unit vector across the bands
        return p;
    }

    colour at(point p) const {
        switch (kind_) {
        case kind::solid:
            return from_colour_;
        case kind::linear: {
            point d = to_ - from_;
            double len2 = dot(d, d);
            double t = len2 > 0 ? dot(p - from_, d) / len2 : 0;
            return from_colour_.mix(to_colour_, static_cast<float>(std::clamp(t, 0.0, 1.0)));
        }
        case kind::radial: {
            double t = length_ > 0 ? length(p - from_) / length_ : 1;
            return from_colour_.mix(to_colour_, static_cast<float>(std::clamp(t, 0.0, 1.0)));
        }
        case kind::stripes: {
            double band = std::floor(dot(p, to_) / length_);
            return std::fmod(std::abs(band), 2.0) < 1 ? from_colour_ : to_colour_;
        }
        }
        return from_colour_;
    }

private:
    enum class kind { solid, linear, radial, stripes };
    kind kind_ = kind::solid;
    colour from_colour_, to_colour_;
    point from_, to_;
    double length_ = 0; // radial: the radius; stripes: the band width
};

} // namespace artwork
