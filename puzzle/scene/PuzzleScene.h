#pragma once

#include "puzzle/board/BoardGeometry.h"
#include "puzzle/game/BoardScene.h"
#include "puzzle/retained/Frame.h"
#include "puzzle/retained/KeyframeAnimation.h"
#include "puzzle/retained/MeshBuilder.h"
#include "puzzle/retained/Viewport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Device3D;
class MessageBox;
} // namespace platform

namespace puzzle {

class CGameBoard;

// The application value that marks shadow frames, which picking passes over.
inline constexpr std::uint32_t kShadowAppData = 999;
// The gem meshes come in four face-count levels.
inline constexpr int kGemLevels = 4;
inline constexpr int kGemColours = 7;

// The puzzle's 3D scene: two lights, the camera in perspective or nearly parallel view, the board
// with its 81 raised tiles, a gem and its translucent shadow on every occupied cell, the three
// materials for normal and highlighted objects, picking under the pointer and the frame render.
// Pictures and gem models are read from the art folder by name (BOARD, SHADOW, S1-S7 as bitmaps,
// SPHERE1-SPHERE4 as binary X files).
class PuzzleScene final : public BoardScene {
public:
    PuzzleScene(platform::MessageBox& messages, std::string artFolder);
    ~PuzzleScene() override;
    PuzzleScene(const PuzzleScene&) = delete;
    PuzzleScene& operator=(const PuzzleScene&) = delete;

    // The board whose turns the scene's move steps and whose level and turn state it reads.
    void AttachBoard(CGameBoard& board) { board_ = &board; }

    bool CreateSceneRoot();
    bool BuildScene(bool flat);
    // The viewport on the device, covering its whole target; 0 or an error code.
    std::uint32_t CreateRenderDevice(platform::Device3D& device);
    // Lets go of the viewport (before the device goes); the scene stays.
    void ReleaseRenderDevice();
    void SetCamera(bool perspective);
    void ApplyRenderQuality();
    // Moves the scene a step (which steps the board twice), clears and draws it.
    void RenderFrame();
    // Picks the hover at a point of the render window.
    void UpdateHover(int x, int y);
    void RebuildGemMeshes();
    void SetFlatShading(bool flat);
    void ReleaseScene();

    // BoardScene.
    bool CreateGem(int cell, int colour) override;
    void ReleaseGem(int cell) override;
    void MoveGem(int from, int to) override;
    void SetGemColour(int cell, int colour) override;
    void SetGemFade(int cell, float gemAlpha, float shadowAlpha) override;
    void SetAnimationTime(int index, float seconds) override;
    void ClearAnimation(int index) override;
    void SetAnimation(int index, const Animation& animation) override;
    std::optional<int> HoveredGem() const override;
    std::optional<int> HoveredTile() const override;
    void ClearHover() override;
    void RefreshHover() override;

    // For tools and tests.
    rm::Frame* SceneFrame() const { return scene_.get(); }
    rm::Frame* Camera() const { return camera_; }
    rm::Frame* BoardFrame() const { return boardFrame_; }
    rm::Viewport* GetViewport() const { return viewport_.get(); }
    const std::shared_ptr<rm::Mesh>& BoardMesh() const { return boardMesh_; }
    const std::shared_ptr<rm::Mesh>& TileMesh(int cell) const { return tiles_[cell]; }
    rm::Frame* GemFrame(int cell) const { return cells_[cell].gem; }
    rm::Frame* ShadowFrame(int cell) const { return cells_[cell].shadow; }
    const std::shared_ptr<rm::Mesh>& ShadowMesh() const { return shadowMesh_; }
    const rm::MeshBuilder* GemBuilder(int level) const { return builders_[level].get(); }
    const std::shared_ptr<rm::Material>& NormalMaterial() const { return normal_; }
    const std::shared_ptr<rm::Material>& HoverGemMaterial() const { return hoverGem_; }
    const std::shared_ptr<rm::Material>& HoverTileMaterial() const { return hoverTile_; }

private:
    struct Cell {
        rm::Frame* gem = nullptr;
        rm::Frame* shadow = nullptr;
        std::shared_ptr<rm::Mesh> gemMesh;
    };

    bool Fail(const std::string& message);
    std::shared_ptr<rm::Texture> LoadTexture(const std::string& name);
    bool BuildBoard();
    bool LoadGemBuilders(bool flat);
    int GemLevel() const;
    void HoverGem(rm::Frame* frame);
    void HoverCell(rm::Mesh* tile);
    std::optional<int> CellOfGemFrame(const rm::Frame* frame) const;

    platform::MessageBox& messages_;
    std::string artFolder_;
    CGameBoard* board_ = nullptr;

    std::unique_ptr<rm::Frame> scene_;
    rm::Frame* camera_ = nullptr;
    rm::Frame* lightFrame_ = nullptr;
    rm::Frame* boardFrame_ = nullptr;
    std::unique_ptr<rm::Viewport> viewport_;
    std::uint32_t renderQuality_ = rm::kQualityGouraud;
    std::uint32_t textureQuality_ = rm::Viewport::kTextureLinear;
    bool dither_ = true;

    std::array<std::unique_ptr<rm::MeshBuilder>, kGemLevels> builders_;
    std::shared_ptr<rm::Material> normal_;
    std::shared_ptr<rm::Material> hoverGem_;
    std::shared_ptr<rm::Material> hoverTile_;
    std::array<std::shared_ptr<rm::Texture>, kGemColours> gemTextures_;
    std::shared_ptr<rm::Texture> boardTexture_;
    std::shared_ptr<rm::Texture> shadowTexture_;
    std::shared_ptr<rm::Mesh> boardMesh_;
    std::shared_ptr<rm::Mesh> shadowMesh_;
    std::array<std::shared_ptr<rm::Mesh>, kCellCount> tiles_;
    std::array<Cell, kCellCount> cells_;
    std::array<rm::KeyframeAnimation, kAnimationCount> animations_;

    rm::Frame* hoveredGem_ = nullptr;
    rm::Mesh* hoveredTile_ = nullptr;
    std::optional<std::pair<int, int>> pointer_;
};

} // namespace puzzle
