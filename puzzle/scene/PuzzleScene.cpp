/*
 * Builds a retained scene of lights, board, tiles, gems and shadows, draws it, and tracks what the
 * pointer is over. The root frame comes first, then textures, board and gem models, then a
 * viewport looking through the camera frame. RenderFrame moves the tree, which calls back into the
 * board, and draws the result. Cell records hold bare pointers to frames that the root owns, and
 * the hover and animation slots point at the same frames, so they must let go before a frame is
 * deleted.
 */
#include "puzzle/scene/PuzzleScene.h"

#include "platform/d3d/Device3D.h"
#include "platform/draw/BmpReader.h"
#include "platform/fs/WholeFile.h"
#include "platform/msgbox/MessageBox.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/scene/BoardMeshes.h"

#include <algorithm>

namespace puzzle {

namespace {

constexpr char kCaption[] = "Lumo 3D";
constexpr float kBackClip = 1000;
// Art files are small; anything larger is refused unread.
constexpr std::int64_t kMaxArtFileBytes = 16 << 20;

std::optional<std::vector<std::uint8_t>> ReadArtFile(const std::string& folder, const std::string& name)
{
    return platform::fs::ReadWholeFile(folder + "/" + name, kMaxArtFileBytes);
}

// The gem mesh has the lowest corner of its box at its origin, so this places that corner and not
// the centre: cell point (3, 2) gives (3.2, 0, 2.2).
Vector3 GemPosition(int cell)
{
    const BoardPoint p = CellPoint(cell);
    return { static_cast<float>(p.x) + 0.2f, 0, static_cast<float>(p.y) + 0.2f };
}

// The shadow starts 0.6 lower in x than the gem, on the side the directional light heads towards.
// For cell point (3, 2) its 1.2 by 0.9 quadrilateral covers x 2.6 to 3.8 and z 2.2 to 3.1.
Vector3 ShadowPosition(int cell)
{
    const BoardPoint p = CellPoint(cell);
    return { static_cast<float>(p.x) - 0.4f, 0.05f, static_cast<float>(p.y) + 0.2f };
}

} // namespace

PuzzleScene::PuzzleScene(platform::MessageBox& messages, std::string artFolder)
    : messages_(messages)
    , artFolder_(std::move(artFolder))
{
}

PuzzleScene::~PuzzleScene()
{
    ReleaseScene();
}

bool PuzzleScene::Fail(const std::string& message)
{
    messages_.Show(kCaption, message, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
    return false;
}

// Must run before BuildScene and CreateRenderDevice, which give up without a root. The root owns
// the camera frame; camera_ only borrows it.
bool PuzzleScene::CreateSceneRoot()
{
    scene_ = std::make_unique<rm::Frame>();
    scene_->SetZBufferEnabled(true);
    camera_ = &scene_->AddChild();
    return true;
}

// Null stands both for a file that could not be read and for one that does not decode; the caller
// words the message.
std::shared_ptr<rm::Texture> PuzzleScene::LoadTexture(const std::string& name)
{
    const auto bytes = ReadArtFile(artFolder_, name + ".bmp");
    platform::DecodedImage bitmap;
    if (!bytes || platform::ReadBmp(*bytes, bitmap) != platform::ImageStatus::Ok)
        return nullptr;
    return rm::Texture::FromBitmap(bitmap);
}

// Stops at the first picture or model that fails, leaving what was already added until
// ReleaseScene. The builders load last, and CreateGem refuses without one, so the textures and
// materials exist by the time a gem can be made.
bool PuzzleScene::BuildScene(bool flat)
{
    if (!scene_)
        return false;
    lightFrame_ = &scene_->AddChild();
    lightFrame_->SetOrientation(scene_.get(), { -1, -1, 0 }, { 0, 1, 0 });
    lightFrame_->AddLight(
        std::make_shared<rm::Light>(rm::Light { rm::LightType::Directional, { 0.95f, 0.95f, 0.95f, 1 } }));
    scene_->AddLight(std::make_shared<rm::Light>(rm::Light { rm::LightType::Ambient, { 0.5f, 0.5f, 0.5f, 1 } }));

    for (auto& animation : animations_)
        animation = {};

    boardTexture_ = LoadTexture("board");
    if (!boardTexture_)
        return Fail("Failed to load Back.bmp.");
    boardTexture_->GenerateMipMap();
    shadowTexture_ = LoadTexture("shadow");
    if (!shadowTexture_)
        return Fail("Failed to load shadow.bmp.");
    shadowTexture_->SetDecalTransparency(true);
    // Colours count from 1 in names and calls but from 0 in the array: colour 3 is s3.bmp in slot
    // 2.
    for (int k = 1; k <= kGemColours; ++k) {
        const std::string name = "s" + std::to_string(k);
        auto texture = LoadTexture(name);
        if (!texture)
            return Fail("Failed to load " + name + ".");
        texture->SetDecalTransparency(true);
        texture->GenerateMipMap();
        gemTextures_[k - 1] = std::move(texture);
    }

    if (!BuildBoard())
        return false;

    // These three materials are shared: highlighting points a gem or tile at another one, and
    // editing one would change everything that uses it.
    normal_ = std::make_shared<rm::Material>();
    normal_->power = 50;
    hoverGem_ = std::make_shared<rm::Material>();
    hoverGem_->power = 50;
    hoverGem_->emissive = { 1, 1, 1, 1 };
    hoverTile_ = std::make_shared<rm::Material>();
    hoverTile_->power = 50;
    hoverTile_->ambient = { 0.5f, 0.5f, 0.5f, 1 };

    return LoadGemBuilders(flat);
}

// The callbacks test board_ each time they run, so the board may be attached after the scene is
// built.
bool PuzzleScene::BuildBoard()
{
    boardFrame_ = &scene_->AddChild();
    // The board moves after its children and the scene before them: the turn steps twice a move.
    boardFrame_->AddMoveCallback(
        [this](rm::Frame&, float) {
            if (board_)
                board_->OnFrameMove();
        },
        rm::CallbackOrder::AfterChildren);

    boardMesh_ = QuadMesh(kBoardQuads);
    boardMesh_->Group(0).texture = boardTexture_;
    boardFrame_->AddVisual(boardMesh_);

    // Each tile is its own mesh on the one board frame, so a pick tells tiles apart by mesh and
    // each can carry its own material.
    for (int row = 0; row < kBoardSize; ++row)
        for (int col = 0; col < kBoardSize; ++col) {
            auto tile = QuadMesh(TileQuads(col, row));
            tile->Group(0).texture = boardTexture_;
            boardFrame_->AddVisual(tile);
            tiles_[CellIndex(col, row)] = std::move(tile);
        }

    // All shadow frames show this one mesh, so a fade for a single shadow has to be set on its
    // frame.
    shadowMesh_ = QuadMesh(std::array<BoardQuad, 1> {
        { { { { { 0, 0, 0, 0, 0 }, { 0, 0, 0.9f, 0, 1 }, { 1.2f, 0, 0.9f, 1, 1 }, { 1.2f, 0, 0, 1, 0 } } },
            { 0, 1, 0 } } } });
    shadowMesh_->Group(0).colour = { 1, 1, 1, 0.5f };
    shadowMesh_->Group(0).texture = shadowTexture_;

    scene_->AddMoveCallback(
        [this](rm::Frame&, float) {
            if (board_)
                board_->OnFrameMove();
        },
        rm::CallbackOrder::BeforeChildren);
    return true;
}

// A builder is stored only when fully prepared, so a slot that is not null is ready for
// CreateMesh.
bool PuzzleScene::LoadGemBuilders(bool flat)
{
    for (int j = 0; j < kGemLevels; ++j) {
        const std::string name = "sphere" + std::to_string(j + 1);
        auto builder = std::make_unique<rm::MeshBuilder>();
        const auto bytes = ReadArtFile(artFolder_, name + ".x");
        if (!bytes || !builder->Load(*bytes))
            return Fail("Failed to load " + name + ".");
        builder->SetQuality(flat ? rm::kQualityFlat : rm::kQualityGouraud);
        builder->Scale({ 0.01f, 0.01f, 0.01f });
        // The box is measured after scaling and the wrap applied before the translation, so both
        // use the same coordinates. With y from -0.3 to 0.3 the height is 0.6, the texture origin
        // -0.5 and the v scale about -1.67. A model without height gets no wrap, which avoids
        // dividing by zero.
        const auto [lo, hi] = builder->Box();
        const float height = hi.y - lo.y;
        builder->SetColour({ 1, 1, 1, 1 });
        if (height > 0)
            builder->ApplySphericalWrap(
                { 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 }, { 0, lo.y / height }, { 1, -1 / height });
        builder->Translate({ -lo.x, -lo.y, -lo.z });
        builders_[j] = std::move(builder);
    }
    return true;
}

// SetCamera sets the field only on a viewport that exists, so it must be called after this to take
// full effect.
std::uint32_t PuzzleScene::CreateRenderDevice(platform::Device3D& device)
{
    if (!scene_ || !camera_)
        return platform::result3d::kInvalidParams;
    const auto& target = device.Target();
    viewport_ = std::make_unique<rm::Viewport>(device, *camera_, 0, 0, target->Width(), target->Height());
    viewport_->SetBack(kBackClip);
    float left, right, bottom, top;
    viewport_->GetPlane(left, right, bottom, top);
    viewport_->SetPlane(left / 10, right / 10, bottom / 10, top / 10);
    dither_ = true;
    ApplyRenderQuality();
    return platform::result3d::kOk;
}

void PuzzleScene::ReleaseRenderDevice()
{
    viewport_.reset();
}

// The second view looks nearly parallel because a narrow field is seen from far off: 0.05 instead
// of 0.8, at about 117 units from the x axis (85 up, 80 back) instead of about 7. The back clip of
// 1000 leaves room for that distance.
void PuzzleScene::SetCamera(bool perspective)
{
    if (!camera_)
        return;
    if (perspective) {
        if (viewport_)
            viewport_->SetField(0.8f);
        camera_->SetOrientation(scene_.get(), { 0, -0.7f, 0.5f }, { 0, 1, 0 });
        camera_->SetPosition(scene_.get(), { 4.65f, 6.5f, -1.2f });
    } else {
        if (viewport_)
            viewport_->SetField(0.05f);
        camera_->SetOrientation(scene_.get(), { 0, -0.7f, 0.7f }, { 0, 0.7f, 0.7f });
        camera_->SetPosition(scene_.get(), { 4.65f, 85, -80 });
    }
}

// A refused texture quality falls back to linear, then to nearest. The value reached stays in
// textureQuality_, so later calls start from it. The last result is ignored because nothing lower
// is left to try.
void PuzzleScene::ApplyRenderQuality()
{
    if (!viewport_)
        return;
    viewport_->SetQuality(renderQuality_);
    viewport_->SetDither(dither_);
    if (!viewport_->SetTextureQuality(textureQuality_)) {
        textureQuality_ = rm::Viewport::kTextureLinear;
        if (!viewport_->SetTextureQuality(textureQuality_)) {
            textureQuality_ = rm::Viewport::kTextureNearest;
            (void)viewport_->SetTextureQuality(textureQuality_);
        }
    }
    // Shade counts matter only to palettised desktops, which this device does not draw for.
}

// Moving comes first because the board's steps run inside Move, so what they change is drawn in
// this same frame.
void PuzzleScene::RenderFrame()
{
    if (!scene_ || !viewport_)
        return;
    scene_->Move(1.0f);
    viewport_->Clear();
    viewport_->Render(*scene_);
}

// Levels past the last builder use it: level 6 gives index 3, the model sphere4. Without a board
// the index is 1.
int PuzzleScene::GemLevel() const
{
    const int level = board_ ? board_->Level() : 1;
    return std::clamp(level, 0, kGemLevels - 1);
}

// An occupied cell is refused, so its gem must be released or moved away first. The mesh follows
// the level at this moment; gems made earlier keep theirs until RebuildGemMeshes.
bool PuzzleScene::CreateGem(int cell, int colour)
{
    if (!scene_ || cell < 0 || cell >= kCellCount || cells_[cell].gem || colour < 1 || colour > kGemColours
        || !builders_[GemLevel()])
        return false;
    Cell& c = cells_[cell];
    c.gemMesh = builders_[GemLevel()]->CreateMesh();
    c.gem = &scene_->AddChild();
    c.gem->SetMaterial(normal_);
    c.gem->SetPosition(scene_.get(), GemPosition(cell));
    c.gem->AddVisual(c.gemMesh);
    // The texture and colour now come from the frame and not the mesh, so SetGemColour and
    // SetGemFade need touch only frames.
    c.gem->SetMaterialMode(rm::MaterialMode::FromFrame);
    c.gem->SetTexture(gemTextures_[colour - 1]);

    c.shadow = &scene_->AddChild();
    c.shadow->SetAppData(kShadowAppData);
    c.shadow->AddVisual(shadowMesh_);
    c.shadow->SetPosition(scene_.get(), ShadowPosition(cell));
    c.shadow->SetMaterialMode(rm::MaterialMode::FromFrame);
    c.shadow->SetTexture(shadowTexture_);
    c.shadow->SetColour({ 1, 1, 1, 0.5f });
    return true;
}

// The hover and animation slots must drop both frames before the root destroys them. An animation
// keeps its keys and loses only its frame.
void PuzzleScene::ReleaseGem(int cell)
{
    if (cell < 0 || cell >= kCellCount || !cells_[cell].gem)
        return;
    Cell& c = cells_[cell];
    if (hoveredGem_ == c.gem)
        hoveredGem_ = nullptr;
    for (auto& animation : animations_)
        if (animation.GetFrame() == c.gem || animation.GetFrame() == c.shadow)
            animation.SetFrame(nullptr);
    scene_->DeleteChild(*c.gem);
    scene_->DeleteChild(*c.shadow);
    c = {};
}

// Only the record moves; the frames keep their position until something else, such as an
// animation, places them. Hover and animation pointers stay valid because the frames are the same.
// Overwriting an occupied target would lose the pointers needed to delete its frames, so that is
// refused.
void PuzzleScene::MoveGem(int from, int to)
{
    if (from < 0 || from >= kCellCount || to < 0 || to >= kCellCount || from == to || cells_[to].gem)
        return;
    cells_[to] = cells_[from];
    cells_[from] = {};
}

void PuzzleScene::SetGemColour(int cell, int colour)
{
    if (cell >= 0 && cell < kCellCount && cells_[cell].gem && colour >= 1 && colour <= kGemColours)
        cells_[cell].gem->SetTexture(gemTextures_[colour - 1]);
}

// Gem and shadow are created and released together, so testing the gem covers both.
void PuzzleScene::SetGemFade(int cell, float gemAlpha, float shadowAlpha)
{
    if (cell < 0 || cell >= kCellCount || !cells_[cell].gem)
        return;
    cells_[cell].gem->SetColour({ 1, 1, 1, gemAlpha });
    cells_[cell].shadow->SetColour({ 1, 1, 1, shadowAlpha });
}

void PuzzleScene::SetAnimationTime(int index, float seconds)
{
    if (index >= 0 && index < kAnimationCount)
        animations_[index].SetTime(seconds);
}

void PuzzleScene::ClearAnimation(int index)
{
    if (index >= 0 && index < kAnimationCount)
        animations_[index] = {};
}

// Replaces whatever the slot held. The cell is looked up once, so the animation stays with that
// frame even if MoveGem later gives it to another cell. An empty cell yields a null frame.
void PuzzleScene::SetAnimation(int index, const Animation& animation)
{
    if (index < 0 || index >= kAnimationCount || animation.cell < 0 || animation.cell >= kCellCount)
        return;
    rm::KeyframeAnimation& a = animations_[index];
    a = {};
    a.SetOptions(animation.options);
    for (const AnimationKey& key : animation.scaleKeys)
        a.AddScaleKey(key);
    for (const AnimationKey& key : animation.positionKeys)
        a.AddPositionKey(key);
    const Cell& c = cells_[animation.cell];
    a.SetFrame(animation.part == GemPart::Gem ? c.gem : c.shadow);
    a.SetTime(0);
}

// Empty cells hold a null gem, so without the test on frame a null argument would match the first
// of them.
std::optional<int> PuzzleScene::CellOfGemFrame(const rm::Frame* frame) const
{
    for (int cell = 0; cell < kCellCount; ++cell)
        if (frame && cells_[cell].gem == frame)
            return cell;
    return std::nullopt;
}

std::optional<int> PuzzleScene::HoveredGem() const
{
    return CellOfGemFrame(hoveredGem_);
}

std::optional<int> PuzzleScene::HoveredTile() const
{
    for (int cell = 0; cell < kCellCount; ++cell)
        if (hoveredTile_ && tiles_[cell].get() == hoveredTile_)
            return cell;
    return std::nullopt;
}

// The old gem's frame is still used here, which is why ReleaseGem clears hoveredGem_ when that gem
// goes.
void PuzzleScene::HoverGem(rm::Frame* frame)
{
    if (frame == hoveredGem_)
        return;
    if (hoveredGem_)
        hoveredGem_->SetMaterial(normal_);
    if (frame)
        frame->SetMaterial(hoverGem_);
    hoveredGem_ = frame;
}

void PuzzleScene::HoverCell(rm::Mesh* tile)
{
    if (tile == hoveredTile_)
        return;
    if (hoveredTile_)
        hoveredTile_->Group(0).material = normal_;
    if (tile)
        tile->Group(0).material = hoverTile_;
    hoveredTile_ = tile;
}

void PuzzleScene::ClearHover()
{
    HoverGem(nullptr);
    HoverCell(nullptr);
}

// The point is stored before the early return, so RefreshHover can repeat the pick once the board
// is idle or has a selection.
void PuzzleScene::UpdateHover(int x, int y)
{
    pointer_ = { x, y };
    if (!viewport_ || !board_ || (board_->State() != TurnState::Idle && board_->State() != TurnState::Selected))
        return;
    const auto hits = viewport_->Pick(x, y);
    // The first hit that is not a shadow decides: a shadow followed by a tile gives the tile on
    // the second pass. If neither hit qualifies, the hover stays as it was.
    for (std::size_t i = 0; i < hits.size() && i < 2; ++i) {
        rm::Frame* frame = hits[i].framePath.back();
        if (frame->AppData() == kShadowAppData)
            continue;
        if (frame == boardFrame_) {
            auto* mesh = const_cast<rm::Mesh*>(dynamic_cast<const rm::Mesh*>(hits[i].visual));
            // Over the board itself (between the tiles) the tile hover stays as it was.
            if (mesh && mesh != boardMesh_.get())
                HoverCell(mesh);
            HoverGem(nullptr);
        } else {
            // Only board, gem and shadow frames are given visuals in this scene, so what remains
            // is a gem.
            HoverCell(nullptr);
            HoverGem(frame);
        }
        return;
    }
}

void PuzzleScene::RefreshHover()
{
    if (pointer_)
        UpdateHover(pointer_->first, pointer_->second);
}

void PuzzleScene::RebuildGemMeshes()
{
    const auto& builder = builders_[GemLevel()];
    if (!builder)
        return;
    for (Cell& c : cells_) {
        if (!c.gemMesh)
            continue;
        // The old visual is removed by its address, so this must come before gemMesh is replaced.
        c.gem->DeleteVisual(c.gemMesh.get());
        c.gemMesh = builder->CreateMesh();
        c.gem->AddVisual(c.gemMesh);
    }
}

// The quality is set on the builders, so gems already on the board show it only once they get new
// meshes.
void PuzzleScene::SetFlatShading(bool flat)
{
    for (auto& builder : builders_)
        if (builder)
            builder->SetQuality(flat ? rm::kQualityFlat : rm::kQualityGouraud);
    RebuildGemMeshes();
}

// Also works on an empty scene, as each step only clears. The viewport goes first because it was
// made on the camera frame, and the root last because it owns the frames the others point to. The
// attached board and the last pointer position are kept.
void PuzzleScene::ReleaseScene()
{
    viewport_.reset();
    for (auto& animation : animations_)
        animation = {};
    cells_ = {};
    tiles_ = {};
    builders_ = {};
    gemTextures_ = {};
    boardTexture_.reset();
    shadowTexture_.reset();
    boardMesh_.reset();
    shadowMesh_.reset();
    normal_.reset();
    hoverGem_.reset();
    hoverTile_.reset();
    hoveredGem_ = nullptr;
    hoveredTile_ = nullptr;
    camera_ = nullptr;
    lightFrame_ = nullptr;
    boardFrame_ = nullptr;
    scene_.reset();
}

} // namespace puzzle
