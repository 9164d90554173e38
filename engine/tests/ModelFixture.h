#pragma once

#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureManager.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::test {

// A temporary art folder, the engine's libraries emptied before and after, and every error box
// recorded instead of shown.
class ModelFixture : public testing::Test {
protected:
    ModelFixture()
    {
        ArtFolder = env.folder.Prefix();
        TextureFolder = ArtFolder;
        ClearLibraries();
        ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            shown.push_back(text);
            return ErrorBox::kAnswerGoOn;
        });
    }
    ~ModelFixture() override
    {
        ClearLibraries();
        ErrorBox::SetHandler(nullptr);
    }
    static void ClearLibraries()
    {
        TheAnimUVLibrary().Clear();
        TheMaterialLibrary().Clear();
        TheTextureManager().Clear();
    }
    std::string Path(const std::string& name) const { return env.folder.Prefix() + name; }

    TestPlatform env;
    std::vector<std::string> shown;
};

// The same with the 640x480x16 screen and its device, whose transforms are the identity: vertices
// drawn through the device lie in its clip space.
class ModelDeviceFixture : public ModelFixture {
protected:
    ModelDeviceFixture()
    {
        InstallRender3DHooks(TheScreen());
        OpenScreen640(env.folder);
        // The screen's hooks show error boxes full screen; record them again.
        ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            shown.push_back(text);
            return ErrorBox::kAnswerGoOn;
        });
    }
    // Whether the back buffer shows anything at a point of the clip space.
    static bool DrawnAt(float x, float y)
    {
        const Screen& screen = TheScreen();
        const int px = static_cast<int>((x + 1) * 0.5f * screen.width);
        const int py = static_cast<int>((1 - y) * 0.5f * screen.height);
        return BackPixel(px, py) != 0;
    }
};

// A small X file: one material, one mesh of a quad and a triangle, one frame naming the mesh and
// ten keys.
inline const char* kQuadFile = R"(xof 0302txt 0032
template MeshReference {
  <4b1c7a52-3e60-4d1a-9c2f-6a0d5e8b7f31>
  [Mesh]
}
Material Red {
  1.0;0.0;0.0;1.0;;
  5.0;
  0.5;0.5;0.5;;
  0.1;0.2;0.3;;
}
Mesh Quad {
  5;
  0.0;0.0;0.0;,
  1.0;0.0;0.0;,
  1.0;1.0;0.0;,
  0.0;1.0;0.0;,
  2.0;2.0;2.0;;
  2;
  4;0,1,2,3;,
  3;1,4,2;;
  MeshMaterialList {
    1;
    1;
    0;;
    {Red}
  }
  MeshNormals {
    5;
    0.0;0.0;1.0;,
    0.0;0.0;1.0;,
    0.0;0.0;1.0;,
    0.0;0.0;1.0;,
    0.0;1.0;0.0;;
    2;
    4;0,1,2,3;,
    3;1,4,2;;
  }
  MeshTextureCoords {
    5;
    0.0;1.0;,
    1.0;1.0;,
    1.0;0.0;,
    0.0;0.0;,
    0.5;0.5;;
  }
}
Frame Root {
  FrameTransformMatrix {
    1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,3.0,4.0,5.0,1.0;;
  }
  Frame Child {
    MeshReference {Quad}
  }
}
AnimationSet Set {
  Animation AnimChild {
    {Child}
    AnimationKey { 0; 2; 0;4;1.0,0.0,0.0,0.0;;, 1;4;0.0,1.0,0.0,0.0;;; }
    AnimationKey { 1; 2; 0;3;1.0,1.0,1.0;;, 1;3;2.0,2.0,2.0;;; }
    AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 1;3;1.0,0.0,0.0;;; }
  }
}
)";

} // namespace engine::test
