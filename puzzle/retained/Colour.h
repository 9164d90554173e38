#pragma once

namespace puzzle::rm {

// A colour with opacity, each channel 0 to 1.
struct Colour {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A surface's reaction to light beyond its colour: the light it gives off itself, extra
// reflection of the ambient light, and the sharpness of highlights.
struct Material {
    Colour emissive { 0, 0, 0, 1 };
    Colour ambient { 0, 0, 0, 1 };
    float power = 0;
};

enum class LightType { Ambient, Directional };

// A light; a directional light shines along the z axis of the frame that holds it.
struct Light {
    LightType type = LightType::Ambient;
    Colour colour;
};

} // namespace puzzle::rm
