#include "engine/anim3d/Object3D.h"

#include "engine/core/FrameClock.h"
#include "engine/model/AnimUVController.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "engine/tests/ModelFixture.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// A hero: IDLE loops, RUN is a NONE snippet whose key at frame 12 arms the self-firing transition
// RUN_TO_IDLE (its own span 30 to 33); IDLE names a requested transition to RUN at frame 2 and
// an instant one (START = STOP) to JUMP at frame 4.
constexpr const char* kHeroCharacter = R"(CHARACTER HERO {
  SNIPPETS { 3
    SNIPPET IDLE { START 0 STOP 5 LOOPMODE LOOP TRANSITIONS { FRAME 2 TRANSITION 1 FRAME 4 TRANSITION 2 } }
    SNIPPET RUN { START 10 STOP 20 LOOPMODE NONE TRANSITIONS { FRAME 12 TRANSITION 0 } }
    SNIPPET JUMP { START 40 STOP 45 LOOPMODE NONE }
  }
  TRANSITIONS { 3
    TRANSITION RUN_TO_IDLE { START 30 STOP 33 TARGETSNIPPET IDLE ENTRYFRAME 1 TARGET1 * }
    TRANSITION IDLE_TO_RUN { START 22 STOP 24 TARGETSNIPPET RUN ENTRYFRAME 11 TARGET1 BLANK }
    TRANSITION IDLE_TO_JUMP { START 25 STOP 25 TARGETSNIPPET JUMP ENTRYFRAME 42 TARGET1 BLANK }
  }
}
)";

class Object3DTest : public test::ModelFixture {
protected:
    Object3DTest()
    {
        object.SetDescription(env.folder.Prefix().c_str());
        object.SetFileName("Hero.x");
        FrameFactor = 1.0f;
    }

    // A mesh part of one group with the material.
    static std::unique_ptr<BRep> Part(const char* name, Material* material)
    {
        auto part = std::make_unique<BRep>(name);
        part->AllocGroups(1);
        part->SetMaterial(0, material);
        return part;
    }
    static std::unique_ptr<KeyframeTransform> Node(const char* name, const char* mesh)
    {
        auto node = std::make_unique<KeyframeTransform>(name);
        node->SetMeshReference(mesh);
        return node;
    }

    // Model 0: the parts BODY, HEAD and TAIL; animation 0: the frame ROOT with BODYFRAME (mesh
    // BODY) and, below it, HEADFRAME (mesh HEAD) and HATFRAME (no mesh); then a second top-level
    // frame OTHER (mesh TAIL).
    void BuildFigure()
    {
        skin = TheMaterialLibrary().Add("Skin");
        cloth = TheMaterialLibrary().Add("Cloth");
        object.AddModel(0, "Hero.x");
        std::vector<std::unique_ptr<BRep>> parts;
        parts.push_back(Part("BODY", cloth));
        parts.push_back(Part("HEAD", skin));
        parts.push_back(Part("TAIL", skin));
        object.GetModel(0)->SetParts(std::move(parts));
        object.AddAnimation(0, "Hero.x");
        std::vector<std::unique_ptr<KeyframeTransform>> nodes;
        nodes.push_back(Node("ROOT", ""));
        nodes.push_back(Node("BODYFRAME", "BODY"));
        nodes.push_back(Node("HEADFRAME", "HEAD"));
        nodes.push_back(Node("HATFRAME", ""));
        nodes.push_back(Node("OTHER", "TAIL"));
        nodes[0]->AddChild(nodes[1].get());
        nodes[1]->AddChild(nodes[2].get());
        nodes[1]->AddChild(nodes[3].get());
        object.GetAnimation(0)->SetNodes(std::move(nodes));
    }
    BRep* ModelPart(std::size_t i) { return object.GetModel(0)->Part(i); }
    KeyframeTransform* AnimNode(std::size_t i) { return object.GetAnimation(0)->Node(i); }

    // Reads the hero's character file into the object (no model or animation slots are filled).
    void ReadCharacter()
    {
        env.folder.Write("Hero.met", kHeroCharacter);
        object.Activate();
        ASSERT_NE(object.GetAnim(), nullptr);
        ASSERT_EQ(object.GetAnim()->snippets.size(), 3u);
    }
    std::string SnippetName() { return object.GetAnim()->GetSnippetName(); }

    Object3D object;
    Material* skin = nullptr;
    Material* cloth = nullptr;
};

TEST_F(Object3DTest, SetAnglesTurnsTheRootAboutTheVerticalAxis)
{
    struct Case {
        std::uint8_t angle;
        float degrees; // the heading the rows must hold
    };
    const Case cases[] = { { 64, 0.0f }, { 0, -90.0f }, { 200, -168.75f }, { 128, -270.0f }, { 127, 88.59375f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.angle));
        Matrix& m = object.Root().matrix;
        m[0][0] = 5.0f; // a scale in the rows is overwritten
        object.SetTranslation(1.0f, 2.0f, 3.0f);
        object.SetAngles(c.angle, 7, 9);
        const float theta = c.degrees * 3.14159265f / 180.0f;
        const float expected[3][4] = { { std::cos(theta), 0, -std::sin(theta), 0 }, { 0, 1, 0, 0 },
            { std::sin(theta), 0, std::cos(theta), 0 } };
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(m[r][col], expected[r][col], 1e-5f) << r << "," << col;
        EXPECT_FLOAT_EQ(m[3][0], 1.0f);
        EXPECT_FLOAT_EQ(m[3][2], 3.0f);
        EXPECT_EQ(object.angles[0], c.angle);
        EXPECT_EQ(object.angles[2], 9);
    }
}

TEST_F(Object3DTest, SelectModelHangsPartsOnTheFramesThatNameThem)
{
    BuildFigure();
    object.SelectModel(0, 0);
    EXPECT_EQ(object.Root().FirstChild(), AnimNode(0));
    EXPECT_EQ(AnimNode(0)->NextSibling(), nullptr); // the second hierarchy is not attached
    EXPECT_EQ(ModelPart(0)->Parent(), AnimNode(1));
    EXPECT_EQ(ModelPart(1)->Parent(), AnimNode(2));
    // TAIL is named only by a frame outside the first hierarchy: it hangs there, and is not drawn.
    EXPECT_EQ(ModelPart(2)->Parent(), AnimNode(4));
    EXPECT_EQ(AnimNode(4)->Parent(), nullptr);
    // No character file: no node is driven.
    EXPECT_EQ(AnimNode(1)->Driver(), nullptr);

    // A case difference is no match.
    ModelPart(1)->SetName("head");
    object.SelectModel(0, 0);
    EXPECT_EQ(ModelPart(1)->Parent(), nullptr);
    EXPECT_EQ(ModelPart(0)->Parent(), AnimNode(1));
    // BODY hangs once, after the frames below BODYFRAME.
    int seen = 0;
    for (RenderNode* n = AnimNode(1)->FirstChild(); n; n = n->NextSibling())
        seen += n == ModelPart(0);
    EXPECT_EQ(seen, 1);
}

TEST_F(Object3DTest, SelectModelWithoutAnimationOrWithEmptySlots)
{
    BuildFigure();
    // An empty animation slot keeps "no current animation": every part hangs on the root.
    object.SelectModel(0, 7);
    EXPECT_EQ(object.CurrentAnimation(), nullptr);
    EXPECT_EQ(object.Root().FirstChild(), ModelPart(0));
    EXPECT_EQ(ModelPart(1)->Parent(), &object.Root());
    EXPECT_EQ(ModelPart(2)->Parent(), &object.Root());
    // Numbers beyond the slots keep the current choice.
    object.SelectModel(0, 0);
    object.SelectModel(99, 999);
    EXPECT_EQ(object.CurrentModel(), object.GetModel(0));
    EXPECT_EQ(object.CurrentAnimation(), object.GetAnimation(0));
    EXPECT_EQ(object.Root().FirstChild(), AnimNode(0));
    // An animation without nodes: nothing hangs.
    object.AddAnimation(1, "Empty.x");
    object.SelectModel(0, 1);
    EXPECT_EQ(object.Root().FirstChild(), nullptr);
    EXPECT_EQ(ModelPart(0)->Parent(), nullptr);
}

TEST_F(Object3DTest, PerPartOperationsCheckTheirNumbers)
{
    BuildFigure();
    object.AddModel(1, "Second.x"); // filled, but above m_NModels
    Texture* texture = TheTextureManager().AddTexture("Stone.bmp", 0);
    ASSERT_NE(texture, nullptr);
    TheAnimUVLibrary().Add("Glow.uva"); // no such file: read once here, with its own box
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* box; // empty: none
    };
    const Case cases[] = {
        { "model 1 above m_NModels", [&] { object.SetTexture(1, 0, texture); },
            "Error:  SetTexture(), model_n > m_NModels' 1'" },
        { "negative model", [&] { object.SetAmbient(-1, 0, 1, 1, 1); },
            "Error:  SetAmbient(), model_n > m_NModels' -1'" },
        { "part 2 of 3", [&] { object.SetEmissive(0, 2, 0.5f, 0.5f, 0.5f); }, "" },
        { "part 3 of 3", [&] { object.SetEmissive(0, 3, 0.5f, 0.5f, 0.5f); },
            "Error: SetEmissive(),  part_n > model n parts' 3'" },
        { "part -2", [&] { object.SetKeyColor(0, -2, 1); }, "Error: SetKeyColor(),  part_n > model n parts' -2'" },
        { "all parts", [&] { object.SetAnimUVController(0, -1, nullptr); }, "" },
        { "clearing shares the swap texts", [&] { object.ClearAnimUVController(0, 5); },
            "Error: SwapTextures(),  part_n > model n parts' 5'" },
        { "attaching takes one part only", [&] { object.AttachAnimUVController("Glow.uva", 0, -1, skin); },
            "Error: Attempt to attach AnimUV controller to object, part_n > model n parts' -1" },
        { "attaching to model 1", [&] { object.AttachAnimUVController("Glow.uva", 1, 0, skin); },
            "Error:  Attempt to attach AnimUV controller to object, model_n > m_NModels' 1'" },
        { "a material of model 1", [&] { EXPECT_EQ(object.GetMaterial(1, "Skin"), nullptr); },
            "Error: GetMaterial(), model_n > m_NModels' 1'" },
        { "hierarchy of model 1", [&] { EXPECT_EQ(object.GetPartHierarchy(1, "ROOT", false), -1); },
            "Error:  GetPartHierarchy(), model_n > m_NModels' 1'" },
        { "hierarchy of a negative model", [&] { EXPECT_EQ(object.GetPartHierarchy(-1, "ROOT", false), -1); },
            "Error:  GetPartHierarchy(), model_n > m_NModels' -1'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        c.call();
        if (*c.box == '\0') {
            EXPECT_TRUE(shown.empty()) << shown.front();
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.box);
        }
    }
    // A refused operation changed nothing.
    EXPECT_EQ(cloth->texture, nullptr);
    EXPECT_FLOAT_EQ(cloth->record.emissive.r, 0.0f);
    EXPECT_FLOAT_EQ(skin->record.emissive.r, 0.5f); // part 2 (TAIL) is skin
}

TEST_F(Object3DTest, AnimUVControllersOfParts)
{
    BuildFigure();
    object.AttachAnimUVController("Glow.uva", 0, 1, skin);
    AnimUVController* controller = ModelPart(1)->GetAnimUVController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->owner, skin);
    EXPECT_NE(controller->anim, nullptr);
    shown.clear();
    // A negative part reads part 0, which has none.
    EXPECT_EQ(object.GetAnimUV(0, -5), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Error: GetAnimUV() No AnimUV controller is assigned to object  BODY'");
    EXPECT_EQ(object.GetAnimUV(0, 1), controller);
    object.SetAnimUVController(0, -1, controller);
    EXPECT_EQ(ModelPart(2)->GetAnimUVController(), controller);
    object.ClearAnimUVController(0, 2);
    EXPECT_EQ(ModelPart(2)->GetAnimUVController(), nullptr);
    EXPECT_EQ(ModelPart(0)->GetAnimUVController(), controller);
}

TEST_F(Object3DTest, TexturesAndColoursOfParts)
{
    BuildFigure();
    Texture* stone = TheTextureManager().AddTexture("Stone.bmp", 0);
    Texture* moss = TheTextureManager().AddTexture("Moss.bmp", 0);
    object.SetTexture(0, -1, stone);
    EXPECT_EQ(skin->texture, stone);
    EXPECT_EQ(cloth->texture, stone);

    // Swapping on one part changes only its materials whose texture has the old name.
    skin->changed = false;
    cloth->changed = false;
    shown.clear();
    object.SwapTextures(0, 1, "STONE.BMP", "Moss.bmp");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(skin->texture, moss);
    EXPECT_TRUE(skin->changed);
    EXPECT_EQ(cloth->texture, stone);
    EXPECT_FALSE(cloth->changed);
    object.SwapTextures(0, 1, "Stone.bmp", "Moss.bmp");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Texture name not found in part materials: 'Stone.bmp'");

    // An empty name: the handle goes, the texture reference stays.
    skin->record.texture = 9;
    skin->changed = false;
    object.SetTextureByName(0, 1, "");
    EXPECT_EQ(skin->record.texture, 0u);
    EXPECT_TRUE(skin->changed);
    EXPECT_EQ(skin->texture, moss);

    object.SetKeyColor(0, 0, 0x1234);
    EXPECT_EQ(stone->GetKeyColor(), 0x1234u);
    cloth->record.emissive.a = 0.75f;
    object.SetAmbientAndEmissive(0.25f, 0.5f, 1.0f);
    for (Material* m : { skin, cloth }) {
        EXPECT_FLOAT_EQ(m->record.ambient.g, 0.5f);
        EXPECT_FLOAT_EQ(m->record.emissive.b, 1.0f);
    }
    EXPECT_FLOAT_EQ(cloth->record.emissive.a, 0.75f);
    EXPECT_EQ(object.GetMaterial(0, "CLOTH"), cloth);
    EXPECT_EQ(object.GetMaterial(0, "Silk"), nullptr);
}

TEST_F(Object3DTest, PartHierarchyHidesTheNodeItsLaterSiblingsAndWhatIsBelow)
{
    BuildFigure();
    object.SelectModel(0, 0);
    // HEADFRAME: itself, the HEAD part below it and its later siblings, the frame HATFRAME and
    // the BODY part that hangs after the frames; not BODYFRAME above them.
    EXPECT_EQ(object.GetPartHierarchy(0, "headframe", false), 0);
    EXPECT_FALSE(AnimNode(2)->IsEnabled());
    EXPECT_FALSE(AnimNode(3)->IsEnabled());
    EXPECT_FALSE(ModelPart(1)->IsEnabled());
    EXPECT_FALSE(ModelPart(0)->IsEnabled());
    EXPECT_TRUE(AnimNode(1)->IsEnabled());
    EXPECT_TRUE(AnimNode(0)->IsEnabled());
    // HATFRAME is the last sibling: the HEAD frame before it stays hidden when it is shown again.
    EXPECT_EQ(object.GetPartHierarchy(0, "HATFRAME", true), 0);
    EXPECT_TRUE(AnimNode(3)->IsEnabled());
    EXPECT_FALSE(AnimNode(2)->IsEnabled());
    shown.clear();
    EXPECT_EQ(object.GetPartHierarchy(0, "NOSUCH", false), 0);
    EXPECT_TRUE(shown.empty());

    Object3D bare;
    EXPECT_EQ(bare.GetPartHierarchy(0, "ROOT", false), -1);
    bare.AddAnimation(0, "Empty.x");
    EXPECT_EQ(bare.GetPartHierarchy(0, "ROOT", false), -1);
    EXPECT_EQ(shown, (std::vector<std::string> { "pAnim == 0", "pNodesArray == 0" }));
}

TEST_F(Object3DTest, TransitionsAreRequestedOnlyAtTheirKeyFrames)
{
    ReadCharacter();
    Anim3D& anim = *object.GetAnim();
    object.PlaySnippet("idle");
    anim.frame = 3.5f; // IDLE's key to RUN is at frame 2
    object.RequestTransition("RUN");
    EXPECT_EQ(SnippetName(), "IDLE");
    EXPECT_EQ(anim.pendingTransition, nullptr);
    EXPECT_EQ(object.FindTransition("run", true), &anim.transitions[1]);

    anim.frame = 2.9f;
    object.RequestTransition("RUN");
    EXPECT_EQ(anim.pendingTransition, &anim.transitions[1]);
    EXPECT_EQ(anim.transitionRunning, 1);
    EXPECT_EQ(anim.currentIndex, 0);
    EXPECT_FLOAT_EQ(anim.frame, 22.0f);
    // While it runs nothing is found at a key frame.
    EXPECT_EQ(object.FindTransition("RUN", false), nullptr);

    // A transition whose START equals its STOP hands over at once.
    object.PlaySnippet("IDLE");
    anim.frame = 4.0f;
    object.RequestTransition("JUMP");
    EXPECT_EQ(SnippetName(), "JUMP");
    EXPECT_FLOAT_EQ(anim.frame, 42.0f);
    EXPECT_EQ(anim.pendingTransition, nullptr);
    EXPECT_EQ(anim.transitionRunning, 0);
}

TEST_F(Object3DTest, AdvanceRunsArmedAndRequestedTransitionsToTheirOwnStop)
{
    ReadCharacter();
    Anim3D& anim = *object.GetAnim();
    object.PlaySnippet("RUN");
    // RUN plays 10, 11, 12; at 12 its key arms RUN_TO_IDLE, which the object starts at once; the
    // transition plays 30 to 33 and hands over to IDLE at its entry frame.
    struct Step {
        float frame;
        const char* snippet;
        std::uint8_t event;
        std::uint8_t running;
    };
    const Step steps[] = {
        { 11, "RUN", 0, 0 },
        { 12, "RUN", 0, 0 },
        { 30, "RUN", 1, 1 },
        { 31, "RUN", 0, 1 },
        { 32, "RUN", 0, 1 },
        { 33, "RUN", 0, 1 },
        { 34, "RUN", 0, 1 },
        { 1, "IDLE", 1, 0 },
        { 2, "IDLE", 0, 0 },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        object.AdvanceAnimation();
        EXPECT_FLOAT_EQ(anim.frame, steps[i].frame);
        EXPECT_EQ(SnippetName(), steps[i].snippet);
        EXPECT_EQ(object.snippetEvent, steps[i].event);
        EXPECT_EQ(anim.transitionRunning, steps[i].running);
    }
}

TEST_F(Object3DTest, WithoutACharacterFileNothingAdvances)
{
    object.snippetEvent = 0;
    object.AdvanceAnimation();
    EXPECT_EQ(object.snippetEvent, 0);
    EXPECT_EQ(object.GetAnim(), nullptr);
    object.RequestTransition("RUN");
    EXPECT_EQ(object.PlaySnippet("RUN"), 0);
}

TEST_F(Object3DTest, OverlapsCountsTouchingEdges)
{
    Object3D other;
    object.bounds = { 0, 0, 10, 10 };
    struct Case {
        InclusiveRect theirs;
        bool overlaps;
    };
    const Case cases[] = { { { 10, 10, 20, 20 }, true }, { { 11, 0, 20, 10 }, false }, { { -5, 3, 0, 4 }, true },
        { { 2, 11, 3, 12 }, false } };
    for (const Case& c : cases) {
        other.bounds = c.theirs;
        EXPECT_EQ(object.Overlaps(other), c.overlaps) << c.theirs.left << "," << c.theirs.top;
    }
    InclusiveRect copy;
    object.GetBounds(copy);
    EXPECT_EQ(copy.right, 10);
    EXPECT_EQ(object.GetBoundsPtr(), &object.bounds);
}

// The whole path of the game's objects: a model file with its character file, activated, selected,
// cloned, and driven frame by frame through its keyframe nodes.
TEST_F(Object3DTest, ActivatedFromFilesAndCloned)
{
    env.folder.Write("Hero.x", test::kQuadFile);
    env.folder.Write("Hero.met", "CHARACTER HERO { SNIPPETS { 1 SNIPPET WAVE { START 0 STOP 1 LOOPMODE LOOP } } }");
    object.AddModel(0, "Hero.x");
    object.AddAnimation(0, "Hero.x");
    object.Activate();
    object.SelectModel(0, 0);
    ASSERT_NE(object.GetAnim(), nullptr);
    EXPECT_EQ(object.GetAnim()->GetName(), "HERO");
    ASSERT_EQ(object.GetModel(0)->PartCount(), 1u);
    BRep* quad = object.GetModel(0)->Part(0);
    KeyframeTransform* child = object.GetAnimation(0)->Node(1);
    EXPECT_EQ(quad->Parent(), child);
    EXPECT_EQ(object.Root().FirstChild(), object.GetAnimation(0)->Node(0));
    // The node follows the snippet's frame: key 1 has scale 2 and position (1, 0, 0).
    object.PlaySnippet("WAVE");
    object.AdvanceAnimation();
    child->ResetLinks(0);
    // Key 1: half a turn about x, scale 2, position (1, 0, 0).
    EXPECT_FLOAT_EQ(child->local[0][0], 2.0f);
    EXPECT_NEAR(child->local[1][1], -2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child->local[3][0], 1.0f);
    // The caches were written beside the files.
    for (const char* cache : { "Hero.kax", "Hero.kaa", "Hero.tmt" })
        EXPECT_TRUE(std::filesystem::exists(env.folder.Path() / cache)) << cache;

    // A clone reads no file: the files are gone, and it has its own copies.
    for (const char* name : { "Hero.x", "Hero.met", "Hero.kax", "Hero.kaa", "Hero.tmt" })
        std::filesystem::remove(env.folder.Path() / name);
    Object3D clone;
    clone.SetDescription(env.folder.Prefix().c_str());
    clone.SetFileName("Hero.x");
    clone.AddModel(0, "Hero.x");
    clone.AddAnimation(0, "Hero.x");
    clone.CloneFrom(object);
    clone.SelectModel(0, 0);
    ASSERT_NE(clone.GetAnim(), nullptr);
    EXPECT_NE(clone.GetAnim(), object.GetAnim());
    EXPECT_EQ(clone.GetAnim()->GetName(), "HERO");
    EXPECT_STREQ(clone.GetAnim()->GetSnippetName(), "WAVE");
    ASSERT_EQ(clone.GetModel(0)->PartCount(), 1u);
    EXPECT_NE(clone.GetModel(0)->Part(0), quad);
    EXPECT_EQ(clone.GetModel(0)->Part(0)->Parent(), clone.GetAnimation(0)->Node(1));
    EXPECT_TRUE(shown.empty());

    // Deactivation frees parts and nodes and keeps the snippet animation.
    object.Deactivate();
    EXPECT_EQ(object.GetModel(0)->PartCount(), 0u);
    EXPECT_EQ(object.GetAnimation(0)->NodeCount(), 0u);
    EXPECT_EQ(object.Root().FirstChild(), nullptr);
    EXPECT_NE(object.GetAnim(), nullptr);
}

} // namespace
} // namespace engine
