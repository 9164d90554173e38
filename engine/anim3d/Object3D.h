#pragma once

#include "engine/anim3d/Anim3D.h"
#include "engine/input/InclusiveRect.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/KeyframeTransform.h"
#include "engine/model/Model.h"
#include "engine/render/Element3D.h"
#include "engine/render/SceneNode.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class AnimUV;
class AnimUVController;
class Material;
class Texture;

// The engine's drawable 3D object: model and animation slots, a root transform node under which
// the chosen model's parts hang on the chosen animation's keyframe nodes, and the snippet
// animation read from the object's character file. Per-part operations address a part by model
// number and part number (-1: every part of the model where an operation allows it); a number
// out of range shows the operation's fatal box and does nothing.
class Object3D : public Element3D {
public:
    static constexpr ClassId kClassId = 0x2105;
    static constexpr std::size_t kModelSlots = 16;
    static constexpr std::size_t kAnimationSlots = 256;
    static constexpr const char* kRootName = "ObjectRoot";
    static constexpr int kAllParts = -1;

    // The texts of the per-part number checks, each with the number as %d.
    static constexpr const char* kAttachModelError
        = "Error:  Attempt to attach AnimUV controller to object, model_n > m_NModels' %d'";
    static constexpr const char* kAttachPartError
        = "Error: Attempt to attach AnimUV controller to object, part_n > model n parts' %d";
    static constexpr const char* kGetAnimUVModelError
        = "Error: Attempt to get AnimUV controller from object, model_n > m_NModels' %d'";
    static constexpr const char* kGetAnimUVPartError
        = "Error: Attempt to get AnimUV controller from object, part_n > model n parts' %d'";
    static constexpr const char* kNoAnimUV = "Error: GetAnimUV() No AnimUV controller is assigned to object  %s'";
    static constexpr const char* kSwapModelError = "Error:  SwapTextures(), model_n > m_NModels' %d'";
    static constexpr const char* kSwapPartError = "Error: SwapTextures(),  part_n > model n parts' %d'";
    static constexpr const char* kTextureNotFound = "Texture name not found in part materials: '%s'";
    static constexpr const char* kSetTextureModelError = "Error:  SetTexture(), model_n > m_NModels' %d'";
    static constexpr const char* kSetTexturePartError = "Error: SetTexture(),  part_n > model n parts' %d'";
    static constexpr const char* kGetMaterialModelError = "Error: GetMaterial(), model_n > m_NModels' %d'";
    static constexpr const char* kKeyColorModelError = "Error:  SetKeyColor(), model_n > m_NModels' %d'";
    static constexpr const char* kKeyColorPartError = "Error: SetKeyColor(),  part_n > model n parts' %d'";
    static constexpr const char* kEmissiveModelError = "Error:  SetEmissive(), model_n > m_NModels' %d'";
    static constexpr const char* kEmissivePartError = "Error: SetEmissive(),  part_n > model n parts' %d'";
    static constexpr const char* kAmbientModelError = "Error:  SetAmbient(), model_n > m_NModels' %d'";
    static constexpr const char* kAmbientPartError = "Error: SetAmbient(),  part_n > model n parts' %d'";
    static constexpr const char* kHierarchyModelError = "Error:  GetPartHierarchy(), model_n > m_NModels' %d'";
    static constexpr const char* kHierarchyNoAnimation = "pAnim == 0";
    static constexpr const char* kHierarchyNoNodes = "pNodesArray == 0";

    Object3D();
    // Suspends and deactivates the object, then frees its models, animations and snippet animation.
    ~Object3D() override;
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Every model and animation reads its cache or its X file; then the character file beside the
    // object's file is read into a new snippet animation (the old one stays when there is none).
    void Activate() override;
    // Every model and animation frees its parts and nodes; the snippet animation stays.
    void Deactivate() override;
    void Suspend() override { link = nullptr; }

    // Stores the angles; the first, read as a signed byte, turns the root about the vertical axis.
    void SetAngles(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2) override;
    // Starts the transition to the named snippet that a key at the current frame names.
    virtual void RequestTransition(std::string_view name);
    // The transition to the named snippet among the current snippet's keys at the current frame
    // (every key with anyFrame); none while a transition runs and anyFrame is false.
    virtual Transition* FindTransition(std::string_view name, bool anyFrame);
    virtual std::uint16_t PlaySnippet(std::string_view name);
    // Runs the transition's span from its start; one whose start is not below its stop hands
    // over to its target at once.
    virtual void StartTransition(Transition* transition);
    // Whether the other's bounds and these overlap; rectangles that only touch overlap.
    virtual bool Overlaps(Object3D& other);
    virtual void GetBounds(InclusiveRect& out) const { out = bounds; }
    virtual InclusiveRect* GetBoundsPtr() { return &bounds; }

    // A model (or animation) of the object's folder and that file in an empty slot below 16
    // (256); otherwise nothing.
    void AddModel(std::size_t n, const char* fileName);
    void AddAnimation(std::size_t n, const char* fileName);
    // Chooses the current model and animation (a number out of range or an empty slot keeps the
    // current one) and hangs the model's parts on the animation's nodes by mesh name.
    void SelectModel(std::size_t modelN, std::size_t animN);
    // The other's snippet animation, models and animations copied into the filled slots of this
    // object: a clone reads no files.
    void CloneFrom(const Object3D& other);
    void SetTranslation(float x, float y, float z);
    // Moves the snippet animation on by one game frame, records the event in snippetEvent and
    // starts a transition that a snippet armed. Nothing without a snippet animation.
    void AdvanceAnimation();

    // Sets the enabled flag of the node of that name (case ignored) in the animation of the slot,
    // of its later siblings and of everything below them. 0 when done or when no node has the
    // name; -1 (after the fatal box) for a model number out of range, an empty slot or no nodes.
    std::int32_t GetPartHierarchy(std::int32_t modelN, std::string_view nodeName, bool enable);

    void AttachAnimUVController(const char* name, std::int32_t modelN, std::int32_t partN, Material* owner);
    AnimUVController* GetAnimUV(std::int32_t modelN, std::int32_t partN);
    void ClearAnimUVController(std::int32_t modelN, std::int32_t partN);
    void SetAnimUVController(std::int32_t modelN, std::int32_t partN, AnimUVController* controller);
    void SwapTextures(std::int32_t modelN, std::int32_t partN, std::string_view oldName, const char* newName);
    void SetTextureByName(std::int32_t modelN, std::int32_t partN, const char* name);
    void SetTexture(std::int32_t modelN, std::int32_t partN, Texture* texture);
    Material* GetMaterial(std::int32_t modelN, std::string_view name);
    void SetKeyColor(std::int32_t modelN, std::int32_t partN, std::uint32_t colour);
    void SetEmissive(std::int32_t modelN, std::int32_t partN, float r, float g, float b);
    void SetAmbient(std::int32_t modelN, std::int32_t partN, float r, float g, float b);
    void SetAmbientAndEmissive(float r, float g, float b);

    void MarkChanged() { changed_ = 1; }
    void ClearChanged() { changed_ = 0; }
    std::uint8_t Changed() const { return changed_; }

    Model* GetModel(std::size_t n) const { return n < kModelSlots ? models_[n].get() : nullptr; }
    AnimKeys* GetAnimation(std::size_t n) const { return n < kAnimationSlots ? animations_[n].get() : nullptr; }
    Model* CurrentModel() const { return currentModel_; }
    AnimKeys* CurrentAnimation() const { return currentAnimation_; }
    Anim3D* GetAnim() const { return anim_.get(); }
    AnimateTransform& Root() { return root_; }

    // The highest model number that the per-part operations accept.
    std::int32_t m_NModels = 0;
    std::uint8_t snippetEvent = 0;
    InclusiveRect bounds;

private:
    // The keyframe nodes read the frame of whatever snippet animation the object has now, so that
    // reading the character file again leaves no node with a stale reference.
    class FrameSource : public KeyframeDriver {
    public:
        explicit FrameSource(const Object3D& owner)
            : owner_(owner)
        {
        }
        float CurrentFrame() const override { return owner_.anim_ ? owner_.anim_->frame : 0.0f; }

    private:
        const Object3D& owner_;
    };

    // The model that the per-part operations may address, or null after the model message.
    Model* CheckedModel(std::int32_t modelN, const char* modelMessage) const;
    // Calls `each` for the addressed part, or every part for -1 when `allowAll`; false after the
    // fatal box of a number out of range.
    bool ForParts(std::int32_t modelN, std::int32_t partN, const char* modelMessage, const char* partMessage,
        bool allowAll, const std::function<void(BRep&)>& each) const;
    // Every material of the addressed parts.
    bool ForMaterials(std::int32_t modelN, std::int32_t partN, const char* modelMessage, const char* partMessage,
        const std::function<void(Material&)>& each) const;
    // Takes the current model's parts and the current animation's first node out of the tree.
    void DetachCurrent();

    std::array<std::unique_ptr<Model>, kModelSlots> models_;
    std::array<std::unique_ptr<AnimKeys>, kAnimationSlots> animations_;
    Model* currentModel_ = nullptr;
    AnimKeys* currentAnimation_ = nullptr;
    std::unique_ptr<Anim3D> anim_;
    AnimateTransform root_ { kRootName };
    FrameSource frameSource_ { *this };
    std::uint8_t changed_ = 1;
};

} // namespace engine
