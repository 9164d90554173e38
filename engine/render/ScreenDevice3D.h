#pragma once

#include "engine/render/Matrix.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "platform/d3d/Viewport3D.h"

#include <memory>

namespace engine {

class Screen;

// The screen's Direct3D objects: the renderer that keeps materials and lights for the life of the
// program, the device on the back buffer and its one viewport. The device and viewport exist
// between CreateScreenDevice and ReleaseScreenDevice (the screen calls both through its hooks).
platform::Renderer3D& TheRenderer();
// Null while the screen has no device.
platform::Device3D* TheDevice();
platform::Viewport3D* TheViewport();

// The device of the screen's chosen kind on its back buffer, and the viewport over the whole
// screen (its vertical clip range height / width, so that one unit spans the same pixels both
// ways); in the rasteriser render mode the device draws its polygons through the engine's own
// 8-bit rasteriser. A device that cannot be made leaves the screen's error word set.
void CreateScreenDevice(Screen& screen);
void ReleaseScreenDevice();
// The render and light states of the render mode; nothing without a device.
void SetScreenRenderStates();
// Clears the whole viewport's target and depth.
void ClearScreenViewport(const Screen& screen);

// The device's matrix type holds the same rows.
platform::Matrix4 ToDeviceMatrix(const Matrix& matrix);
// Hands a transform to the screen's device; nothing without one.
void SetDeviceTransform(platform::TransformState state, const Matrix& matrix);

} // namespace engine
