/*
 * Holds the models and animations of one drawable object and hangs the chosen pair under the
 * object's root node, so that keyframe nodes move the model's parts. Slots are filled first,
 * Activate then loads their contents and the character file, and SelectModel comes after that
 * because it works on the loaded parts and nodes. From then on AdvanceAnimation moves anim_ on,
 * and the nodes follow its frame through frameSource_. Transitions between snippets pass through
 * FindTransition and StartTransition, which share the pending transition and running flag in
 * anim_. The part and material setters go through ForParts, which checks the numbers before a
 * callback touches anything.
 */
#include "engine/anim3d/Object3D.h"

#include "engine/anim3d/CharacterFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "engine/model/AnimUV.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "platform/text/AsciiCase.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine {
namespace {

// One byte angle in degrees.
constexpr double kDegreesPerByteAngle = 360.0 / 256.0;

void ShowFatal(const std::string& text)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, text);
}

// The number checks' texts carry one %d.
void ShowNumberError(const char* format, std::int32_t value)
{
    // The number texts are all well under 100 characters, so a %d of up to 11 characters fits;
    // snprintf would cut a longer text rather than overrun.
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    ShowFatal(text);
}

void Detach(RenderNode* node)
{
    // A null node or one without a parent is left alone, so detaching the same node twice is
    // harmless.
    if (node != nullptr && node->Parent() != nullptr)
        node->Parent()->RemoveChild(node);
}

// The node, its later siblings and everything below them.
void SetEnabledFrom(RenderNode* node, std::uint8_t enable)
{
    // The loop walks siblings and only children recurse, so call depth follows the depth of the
    // tree, not the number of siblings.
    for (; node != nullptr; node = node->NextSibling()) {
        node->SetEnabled(enable);
        SetEnabledFrom(node->FirstChild(), enable);
    }
}

} // namespace

Object3D::Object3D() = default;

Object3D::~Object3D()
{
    // Virtual calls in a destructor do not reach overrides of a class derived from this one; such
    // a class has to do its own cleanup in its own destructor.
    Suspend();
    Deactivate();
    // Freed here and not left to member destruction, which runs in reverse order and would end
    // frameSource_ and root_ while the nodes and parts that refer to them still exist.
    for (auto& model : models_)
        model.reset();
    for (auto& animation : animations_)
        animation.reset();
    anim_.reset();
    // The root is a member, so a parent that kept it as a child would be left with a pointer into
    // a dead object.
    Detach(&root_);
}

bool Object3D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Element3D::IsKindOf(id);
}

ClassId Object3D::GetClassId() const
{
    return kClassId;
}

void Object3D::Activate()
{
    for (auto& model : models_)
        if (model)
            model->Activate();
    for (auto& animation : animations_)
        if (animation)
            animation->Activate();
    // The description serves as the folder, as it does in AddModel and AddAnimation; without one
    // the folder is an empty string.
    const std::string folder = GetDescription().value_or(std::string());
    ReadCharacterFile(folder, std::string(GetFileName()), anim_);
}

// The slots keep their Model and AnimKeys objects, so currentModel_ and currentAnimation_ stay
// valid pointers. After another Activate, SelectModel has to run again to hang the newly read
// parts.
void Object3D::Deactivate()
{
    for (auto& model : models_)
        if (model)
            model->Deactivate();
    for (auto& animation : animations_)
        if (animation)
            animation->Deactivate();
}

void Object3D::SetAngles(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2)
{
    Element3D::SetAngles(a0, a1, a2);
    // A byte angle is 360/256 = 1.40625 degrees, and the result is turned back by 90 degrees. For
    // a0 = 64 this gives 90 - 90 = 0, so c = 1, s = 0 and the rotation is the identity; a0 = 0
    // gives -90 degrees, so c is about 0 and s = -1.
    const double theta = (static_cast<std::int8_t>(a0) * kDegreesPerByteAngle - 90.0) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(theta));
    const float s = static_cast<float>(std::sin(theta));
    // Only rows 0 to 2 are written; the position in row 3 survives, so SetAngles and
    // SetTranslation may come in either order.
    root_.matrix[0] = { c, 0.0f, -s, 0.0f };
    root_.matrix[1] = { 0.0f, 1.0f, 0.0f, 0.0f };
    root_.matrix[2] = { s, 0.0f, c, 0.0f };
}

void Object3D::SetTranslation(float x, float y, float z)
{
    root_.matrix[3][0] = x;
    root_.matrix[3][1] = y;
    root_.matrix[3][2] = z;
}

void Object3D::AddModel(std::size_t n, const char* fileName)
{
    // A filled slot is not replaced, which also keeps currentModel_ from pointing at a freed
    // model. The new model is not activated here.
    if (n >= kModelSlots || models_[n])
        return;
    const std::string folder = GetDescription().value_or(std::string());
    models_[n] = std::make_unique<Model>(folder.c_str(), fileName);
}

void Object3D::AddAnimation(std::size_t n, const char* fileName)
{
    if (n >= kAnimationSlots || animations_[n])
        return;
    const std::string folder = GetDescription().value_or(std::string());
    animations_[n] = std::make_unique<AnimKeys>(folder.c_str(), fileName);
}

// The two pointers are kept, not cleared: SelectModel relies on them when a number it is given
// selects nothing.
void Object3D::DetachCurrent()
{
    if (currentModel_ != nullptr)
        for (std::size_t i = 0; i < currentModel_->PartCount(); ++i)
            Detach(currentModel_->Part(i));
    if (currentAnimation_ != nullptr)
        Detach(currentAnimation_->Node(0));
}

void Object3D::SelectModel(std::size_t modelN, std::size_t animN)
{
    // The parts of an earlier choice come off first, so that no two models hang on one tree.
    DetachCurrent();
    if (modelN < kModelSlots && models_[modelN])
        currentModel_ = models_[modelN].get();
    if (animN < kAnimationSlots && animations_[animN])
        currentAnimation_ = animations_[animN].get();
    if (currentModel_ == nullptr)
        return;
    // Removes whatever else was hung on the root, for instance through Root(); each pass takes off
    // the first child until none is left.
    while (RenderNode* child = root_.FirstChild())
        root_.RemoveChild(child);
    // The root leaves its own parent too, and nothing in this method hangs it back.
    Detach(&root_);

    // Without an animation there are no keyframe nodes to carry the parts, so they hang directly
    // on the root and move only with it.
    if (currentAnimation_ == nullptr) {
        for (std::size_t i = 0; i < currentModel_->PartCount(); ++i)
            root_.AddChild(currentModel_->Part(i));
        return;
    }
    // Only node 0 is hung on the root; the other nodes belong to the drawn tree only as far as
    // they lie below it.
    if (currentAnimation_->NodeCount() > 0) {
        root_.AddChild(currentAnimation_->Node(0));
        for (std::size_t i = 0; i < currentModel_->PartCount(); ++i) {
            BRep* part = currentModel_->Part(i);
            const std::string_view name = part->GetName();
            if (name.empty())
                continue;
            // Mesh names match exactly; a part that no frame names hangs nowhere and is not drawn.
            for (std::size_t j = 0; j < currentAnimation_->NodeCount(); ++j) {
                KeyframeTransform* node = currentAnimation_->Node(j);
                if (!node->MeshReference().empty() && node->MeshReference() == name) {
                    // The first node with the name takes the part and the search stops, since a
                    // part can hang in one place only. Several parts may still share a node.
                    node->AddChild(part);
                    break;
                }
            }
        }
    }
    // The choice is made now: an object that gets its first snippet animation after this call
    // needs another SelectModel before its nodes follow the frame.
    for (std::size_t j = 0; j < currentAnimation_->NodeCount(); ++j)
        currentAnimation_->Node(j)->SetDriver(anim_ ? &frameSource_ : nullptr);
}

// Slots must be filled with AddModel and AddAnimation beforehand, because a slot that is empty on
// either side is skipped. The current model and animation are not copied, so SelectModel has to
// follow.
void Object3D::CloneFrom(const Object3D& other)
{
    if (other.anim_) {
        // The temporary string supplies the terminated name and lives until the constructor
        // returns. Replacing anim_ is possible at any time for the nodes, which reach it through
        // frameSource_ and hold no pointer to it.
        anim_ = std::make_unique<Anim3D>(std::string(other.anim_->GetName()).c_str());
        anim_->CopyFrom(*other.anim_);
    } else {
        anim_.reset();
    }
    for (std::size_t i = 0; i < kModelSlots; ++i)
        if (models_[i] && other.models_[i])
            models_[i]->CopyFrom(*other.models_[i]);
    for (std::size_t i = 0; i < kAnimationSlots; ++i)
        if (animations_[i] && other.animations_[i])
            animations_[i]->CopyFrom(*other.animations_[i]);
}

std::uint16_t Object3D::PlaySnippet(std::string_view name)
{
    return anim_ ? anim_->PlaySnippet(name) : 0;
}

Transition* Object3D::FindTransition(std::string_view name, bool anyFrame)
{
    if (!anim_ || (anim_->transitionRunning == 1 && !anyFrame))
        return nullptr;
    const Snippet* snippet = anim_->CurrentSnippet();
    if (snippet == nullptr)
        return nullptr;
    // Keys hold whole frames while the running frame has a fraction: at 12.7 a key at 12 matches
    // and one at 13 does not.
    const float whole = std::floor(anim_->frame);
    for (const TransitionKey& key : snippet->keys) {
        if (key.frame == Snippet::kEndOfKeys)
            break;
        if (!anyFrame && static_cast<float>(key.frame) != whole)
            continue;
        // An index without a transition gives null and the key is passed over, so a bad key does
        // not end the search.
        Transition* transition = anim_->TransitionAt(key.transition);
        if (transition != nullptr && platform::EqualsIgnoreCase(transition->targetSnippet, name))
            return transition;
    }
    return nullptr;
}

// A span from 30 to 45 sets the frame to 30 and returns with the transition running. With start
// and stop both 30 there is nothing to run, so the target snippet is played within this call.
void Object3D::StartTransition(Transition* transition)
{
    if (!anim_ || transition == nullptr)
        return;
    anim_->pendingTransition = transition;
    anim_->frame = transition->start;
    anim_->currentIndex = 0;
    anim_->transitionRunning = 1;
    if (anim_->frame >= transition->stop) {
        // The target's name is copied first: playing a snippet drops the pending transition.
        const std::string target = transition->targetSnippet;
        const float entry = transition->entryFrame;
        anim_->PlaySnippet(target);
        // Written after PlaySnippet so that the entry frame prevails over any frame that call
        // leaves behind.
        anim_->frame = entry;
    }
}

// A request that finds no key at the current frame is dropped, not remembered; the caller has to
// ask again on a later frame.
void Object3D::RequestTransition(std::string_view name)
{
    if (Transition* transition = FindTransition(name, false))
        StartTransition(transition);
}

void Object3D::AdvanceAnimation()
{
    if (!anim_)
        return;
    const bool event = anim_->Advance();
    snippetEvent = event ? 1 : 0;
    // A snippet without looping has just armed a transition at its key frame: it starts now.
    if (event && anim_->transitionRunning == 0 && anim_->pendingTransition != nullptr)
        StartTransition(anim_->pendingTransition);
}

bool Object3D::Overlaps(Object3D& other)
{
    InclusiveRect theirs;
    other.GetBounds(theirs);
    return bounds.Intersects(theirs);
}

std::int32_t Object3D::GetPartHierarchy(std::int32_t modelN, std::string_view nodeName, bool enable)
{
    // The unsigned comparison rejects negative numbers as well: -1 becomes 4294967295, which is
    // above the highest model number.
    if (static_cast<std::uint32_t>(modelN) > static_cast<std::uint32_t>(m_NModels)) {
        ShowNumberError(kHierarchyModelError, modelN);
        return -1;
    }
    AnimKeys* animation = GetAnimation(static_cast<std::size_t>(modelN));
    if (animation == nullptr) {
        ShowFatal(kHierarchyNoAnimation);
        return -1;
    }
    if (animation->NodeCount() == 0) {
        ShowFatal(kHierarchyNoNodes);
        return -1;
    }
    for (std::size_t i = 0; i < animation->NodeCount(); ++i) {
        // The first node with the name decides. Its earlier siblings keep their flags.
        KeyframeTransform* node = animation->Node(i);
        if (platform::EqualsIgnoreCase(node->GetName(), nodeName)) {
            node->SetEnabled(enable ? 1 : 0);
            SetEnabledFrom(node->FirstChild(), enable ? 1 : 0);
            SetEnabledFrom(node->NextSibling(), enable ? 1 : 0);
            return 0;
        }
    }
    return 0;
}

Model* Object3D::CheckedModel(std::int32_t modelN, const char* modelMessage) const
{
    // The upper bound is inclusive: with m_NModels at 0, model 0 passes. An empty slot or a number
    // past the slot array comes back from GetModel as null and gets the same message.
    Model* model = modelN >= 0 && modelN <= m_NModels ? GetModel(static_cast<std::size_t>(modelN)) : nullptr;
    if (model == nullptr)
        ShowNumberError(modelMessage, modelN);
    return model;
}

bool Object3D::ForParts(std::int32_t modelN, std::int32_t partN, const char* modelMessage, const char* partMessage,
    bool allowAll, const std::function<void(BRep&)>& each) const
{
    Model* model = CheckedModel(modelN, modelMessage);
    if (model == nullptr)
        return false;
    // The count is made signed so that -1 compares as -1 and not as a huge unsigned value. With 3
    // parts, 0 to 2 pass, 3 and -2 fail, and -1 passes only with allowAll.
    const auto count = static_cast<std::int64_t>(model->PartCount());
    if (partN >= count || partN < kAllParts || (partN == kAllParts && !allowAll)) {
        ShowNumberError(partMessage, partN);
        return false;
    }
    if (partN == kAllParts) {
        for (std::size_t i = 0; i < model->PartCount(); ++i)
            each(*model->Part(i));
    } else {
        each(*model->Part(static_cast<std::size_t>(partN)));
    }
    // True means that the numbers were valid, not that a part was visited: -1 on a model without
    // parts also ends here.
    return true;
}

bool Object3D::ForMaterials(std::int32_t modelN, std::int32_t partN, const char* modelMessage, const char* partMessage,
    const std::function<void(Material&)>& each) const
{
    return ForParts(modelN, partN, modelMessage, partMessage, true, [&](BRep& part) {
        // Groups without a material are skipped. A material used by several groups is handed over
        // once for each, so the callback must bear repetition.
        for (std::uint32_t group = 0; group < part.GetGroupCount(); ++group)
            if (Material* material = part.GetMaterial(group))
                each(*material);
    });
}

// The library entry is obtained before the part is checked, so it exists even when the number is
// refused; the owner is set only for a valid part.
void Object3D::AttachAnimUVController(const char* name, std::int32_t modelN, std::int32_t partN, Material* owner)
{
    AnimUVController* controller = TheAnimUVControllerLibrary().Add(name, nullptr);
    if (controller == nullptr)
        return;
    controller->anim = TheAnimUVLibrary().Add(name);
    ForParts(modelN, partN, kAttachModelError, kAttachPartError, false, [&](BRep& part) {
        controller->owner = owner;
        part.SetAnimUVController(controller);
    });
}

AnimUVController* Object3D::GetAnimUV(std::int32_t modelN, std::int32_t partN)
{
    AnimUVController* found = nullptr;
    // Any negative part number means part 0 here, not every part. Null comes back after a box,
    // either for a bad number or for a part without a controller.
    ForParts(modelN, partN < 0 ? 0 : partN, kGetAnimUVModelError, kGetAnimUVPartError, false, [&](BRep& part) {
        found = part.GetAnimUVController();
        if (found == nullptr)
            ShowFatal(FormatText(kNoAnimUV, { part.GetName() }));
    });
    return found;
}

void Object3D::ClearAnimUVController(std::int32_t modelN, std::int32_t partN)
{
    SetAnimUVController(modelN, partN, nullptr);
}

// With -1 every part gets the same controller pointer, so the parts share its state.
void Object3D::SetAnimUVController(std::int32_t modelN, std::int32_t partN, AnimUVController* controller)
{
    ForParts(modelN, partN, kSwapModelError, kSwapPartError, true,
        [&](BRep& part) { part.SetAnimUVController(controller); });
}

void Object3D::SwapTextures(std::int32_t modelN, std::int32_t partN, std::string_view oldName, const char* newName)
{
    // Looked up once, before the numbers are checked. If the lookup gives null, matching materials
    // lose their texture and get handle 0.
    Texture* texture = TheTextureManager().GetTextureByName(newName);
    bool matched = false;
    const bool checked = ForMaterials(modelN, partN, kSwapModelError, kSwapPartError, [&](Material& material) {
        if (material.texture == nullptr || !platform::EqualsIgnoreCase(material.texture->GetName(), oldName))
            return;
        material.texture = texture;
        material.record.texture = texture != nullptr ? texture->Handle() : 0;
        material.changed = true;
        matched = true;
    });
    // The name message appears only when the numbers were valid, so one call shows at most one box
    // from here.
    if (checked && !matched)
        ShowFatal(FormatText(kTextureNotFound, { oldName }));
}

void Object3D::SetTextureByName(std::int32_t modelN, std::int32_t partN, const char* name)
{
    // A null or empty name takes the same path as a null texture and clears the handle in
    // SetTexture.
    Texture* texture = name != nullptr && *name != '\0' ? TheTextureManager().GetTextureByName(name) : nullptr;
    SetTexture(modelN, partN, texture);
}

void Object3D::SetTexture(std::int32_t modelN, std::int32_t partN, Texture* texture)
{
    ForMaterials(modelN, partN, kSetTextureModelError, kSetTexturePartError, [&](Material& material) {
        if (texture != nullptr) {
            material.AttachTexture(texture);
        } else {
            // Only the handle in the record is cleared; the material's texture pointer stays, so a
            // later SwapTextures can still match by its name.
            material.record.texture = 0;
            material.changed = true;
        }
    });
}

Material* Object3D::GetMaterial(std::int32_t modelN, std::string_view name)
{
    const Model* model = CheckedModel(modelN, kGetMaterialModelError);
    if (model == nullptr)
        return nullptr;
    // The first match wins, by part and then by group. An unknown name gives null without a box.
    for (std::size_t i = 0; i < model->PartCount(); ++i) {
        const BRep& part = *model->Part(i);
        for (std::uint32_t group = 0; group < part.GetGroupCount(); ++group) {
            Material* material = part.GetMaterial(group);
            if (material != nullptr && platform::EqualsIgnoreCase(material->GetName(), name))
                return material;
        }
    }
    return nullptr;
}

void Object3D::SetKeyColor(std::int32_t modelN, std::int32_t partN, std::uint32_t colour)
{
    // The colour goes to the texture itself, so other materials using that texture see it too. The
    // material's record is untouched and is not marked changed.
    ForMaterials(modelN, partN, kKeyColorModelError, kKeyColorPartError, [&](Material& material) {
        if (material.texture != nullptr)
            material.texture->SetKeyColor(colour);
    });
}

void Object3D::SetEmissive(std::int32_t modelN, std::int32_t partN, float r, float g, float b)
{
    ForMaterials(modelN, partN, kEmissiveModelError, kEmissivePartError, [&](Material& material) {
        material.record.emissive.r = r;
        material.record.emissive.g = g;
        material.record.emissive.b = b;
        // The flag goes with each write to the record, here as in the other setters.
        material.changed = true;
    });
}

void Object3D::SetAmbient(std::int32_t modelN, std::int32_t partN, float r, float g, float b)
{
    ForMaterials(modelN, partN, kAmbientModelError, kAmbientPartError, [&](Material& material) {
        material.record.ambient.r = r;
        material.record.ambient.g = g;
        material.record.ambient.b = b;
        material.changed = true;
    });
}

// Acts on model 0 only. Both calls check the model themselves, so a missing model 0 shows two
// boxes.
void Object3D::SetAmbientAndEmissive(float r, float g, float b)
{
    SetAmbient(0, kAllParts, r, g, b);
    SetEmissive(0, kAllParts, r, g, b);
}

} // namespace engine
