#include "game/files/EngineThemeTarget.h"

#include "engine/core/Engine.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundMgr.h"
#include "game/object3d/ColourTable.h"

namespace game {

void EngineThemeTarget::SetSoundFile(const char* key, const char* file)
{
    engine::SoundManager().SetSoundFile(key, file);
}

void EngineThemeTarget::SetMusic(const std::vector<Track>& tracks)
{
    music_ = nullptr;
    // Without a sound device the music would reach no list that plays and deletes it.
    if (tracks.empty() || !engine::ActiveSoundDevice)
        return;
    music_ = new engine::StreamedMusic(tracks.front().file.c_str());
    // A track that cannot be opened is left out of the list.
    for (std::size_t i = 1; i < tracks.size(); ++i)
        music_->AddTrack(tracks[i].file.c_str(), tracks[i].flag);
}

void EngineThemeTarget::SetNeutralColour(float red, float green, float blue)
{
    neutral_ = { red, green, blue };
    ColourTable[kNeutralColour] = { red, green, blue };
}

void EngineThemeTarget::AddTexture(const char* file)
{
    if (!file || !*file)
        return;
    textures_.emplace_back(file);
    // Textures live on the display's device; a texture that cannot be read is reported by name.
    if (engine::Engine::HasDisplay())
        engine::TheTextureManager().AddTexture(file, 0);
}

} // namespace game
