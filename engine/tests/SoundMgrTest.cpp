/*
 * Checks the manager that owns the sounds and their playing instances: the volume table, the group
 * volumes, the timed updates, the clear-outs, device loss and the binary sound table. SoundList
 * holds the sounds and PlayingList the instances, and the tests mostly judge ownership by counting
 * these lists. An auto-deleted instance goes in two steps, stopped by one update and deleted by
 * the next, so its pointer may be used only in between. The manager is shared by all tests, and
 * the fixture clears it at the end of each.
 */
#include "engine/sound/SoundMgr.h"

#include "engine/core/BinaryFile.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/testing/SoundTest.h"

#include <cmath>

namespace engine {
namespace {

using test::SoundTest;

// A plain TEST without the fixture: the table can be read with no sound set up.
TEST(SoundMgr, VolumeTableHalvesEveryTenSteps)
{
    const auto& table = SoundManager().VolumeTable;
    struct Case {
        int volume;
        std::int32_t attenuation;
    };
    // The values follow -10000 / 2^(volume / 10), rounded away from zero. Volume 50 gives -10000 /
    // 32 = -312.5, so -313; volume 99 gives about -10.47, so -11, where rounding to the nearest
    // would give -10.
    const Case cases[]
        = { { 0, -10000 }, { 10, -5000 }, { 20, -2500 }, { 50, -313 }, { 90, -20 }, { 99, -11 }, { 100, -10 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(table[c.volume], c.attenuation);
    }
    // The cases above pick out single entries; this walk compares each neighbouring pair, so that
    // no entry between them makes a louder volume quieter.
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LE(table[i - 1], table[i]) << i;
}

TEST_F(SoundTest, MasterVolumesScaleTheirGroupOnly)
{
    WriteWav("A.WAV", Pattern(2000));
    Register("EFFECT", "A.WAV", Sound::kEffect | Sound::kLoop);
    Register("MUSIC", "A.WAV", Sound::kMusic | Sound::kLoop);
    // The key was registered in capitals: looking up a sound ignores case.
    SoundInstance* e = SoundManager().PlaySound("effect", 0, true, true);
    SoundInstance* m = SoundManager().PlaySound("MUSIC", 0, true, true);
    // Extra flags can put a sound in two groups; the effects master then governs it.
    SoundInstance* both = SoundManager().PlaySound("MUSIC", Sound::kEffect, true, true);
    ASSERT_TRUE(e && m && both);

    SoundManager().SetEffectsVolume(50.0f);
    // The sound's volume of 100 is scaled by the master's 50 percent to 50, and the table turns 50
    // into -313. The music instance stays at the entry for 100, which is -10.
    EXPECT_EQ(e->GetAttenuation(), -313);
    EXPECT_EQ(both->GetAttenuation(), -313);
    EXPECT_EQ(m->GetAttenuation(), -10);
    std::int32_t bufferVolume = 0;
    // No Tick has run since the change, so setting a master volume reaches the buffers of playing
    // instances directly.
    ASSERT_EQ(e->GetBuffer()->GetVolume(bufferVolume), 0u);
    EXPECT_EQ(bufferVolume, -313);

    SoundManager().SetMusicVolume(0.0f);
    EXPECT_EQ(m->GetAttenuation(), -10000);
    EXPECT_EQ(both->GetAttenuation(), -313);
}

TEST_F(SoundTest, VolumeStepsStayWithinRange)
{
    SoundMgr& manager = SoundManager();
    // The volume is already at its top, so raising it must change nothing. The setters take 0 to
    // 100 while the getters return 0 to 1.
    manager.RaiseEffectsVolume();
    EXPECT_FLOAT_EQ(manager.GetEffectsVolume(), 1.0f);
    manager.SetEffectsVolume(5.0f);
    // A step is 0.1, so 0.05 - 0.1 would fall below zero and is held at 0.
    manager.LowerEffectsVolume();
    EXPECT_FLOAT_EQ(manager.GetEffectsVolume(), 0.0f);
    manager.LowerMusicVolume();
    EXPECT_NEAR(manager.GetMusicVolume(), 0.9f, 1e-6);
    manager.LowerVoiceVolume();
    manager.RaiseVoiceVolume();
    EXPECT_NEAR(manager.GetVoiceVolume(), 1.0f, 1e-6);
    // Flags without a group get full volume, even though the effects volume is 0 by now.
    EXPECT_FLOAT_EQ(manager.GetMasterVolume(0), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetMasterVolume(Sound::kMusic), manager.GetMusicVolume());
}

TEST_F(SoundTest, UnknownKeyPlaysNothing)
{
    EXPECT_EQ(SoundManager().PlaySound("NOSUCH", 0, true, true), nullptr);
    EXPECT_FALSE(SoundManager().HasSound("NOSUCH"));
    EXPECT_TRUE(SoundManager().PlayingList.IsEmpty());
}

TEST_F(SoundTest, FinishedAutoDeleteInstancesAreDeletedAfterTheirEnd)
{
    WriteWav("GO2.WAV", Pattern(441 * 2)); // 40 ms
    SoundInstance* instance = SoundManager().PlayFile(AudioFolder.c_str(), "go2.wav", Sound::kEffect, true, true);
    ASSERT_NE(instance, nullptr);
    // An instance played straight from a file is named after it, with _temp added.
    EXPECT_EQ(instance->GetName(), std::string("go2.wav_temp"));
    EXPECT_EQ(SoundManager().PlayingList.Count(), 1u);
    Tick(20);
    EXPECT_FALSE(instance->IsStopped());
    Tick(30); // the end is seen here: stopped
    EXPECT_EQ(SoundManager().PlayingList.Count(), 1u);
    Tick(10); // and deleted at the next update
    // The instance is gone by now, so only the list may be asked, not the pointer.
    EXPECT_TRUE(SoundManager().PlayingList.IsEmpty());
}

TEST_F(SoundTest, UpdatesRunOncePerInterval)
{
    WriteWav("A.WAV", Pattern(441));
    Register("A", "A.WAV", Sound::kEffect | Sound::kLoop);
    SoundInstance* instance = SoundManager().PlaySound("A", 0, true, true);
    // The fade is as long as the two ticks together. The time of the tick that runs no update is
    // not lost: the next update counts it.
    instance->FadeTo(0.0f, 8);
    Tick(4); // under the 5 ms interval: no update
    EXPECT_TRUE(instance->IsRamping());
    Tick(4); // 8 ms since the last update: the ramp is done
    EXPECT_FALSE(instance->IsRamping());
    EXPECT_EQ(instance->GetAttenuation(), -10000);
}

// An instance asked for stopped, with auto-delete, stays the caller's until it has played.
TEST_F(SoundTest, StoppedInstanceForLaterPlayingIsNotDeletedUnderItsCaller)
{
    WriteWav("A.WAV", Pattern(441 * 2));
    Register("A", "A.WAV", Sound::kEffect);
    SoundInstance* instance = SoundManager().PlaySound("A", 0, true, false);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsStopped());
    // Two updates would be enough to delete a finished auto-delete instance, so the count of 1
    // shows that one which has never played is spared.
    Tick(10);
    Tick(10);
    ASSERT_EQ(SoundManager().PlayingList.Count(), 1u);
    instance->Play();
    EXPECT_FALSE(instance->IsStopped());
    // Past the 40 ms wave, so this update stops the instance and the next one deletes it.
    Tick(50);
    Tick(10);
    EXPECT_TRUE(SoundManager().PlayingList.IsEmpty());
}

// A clear-out that keeps one playing instance: it plays on until it is ended, faded out (and then
// deleted by the manager) or at once; a later clear-out takes it with the rest.
TEST_F(SoundTest, TheInstanceKeptThroughAClearOutPlaysOnUntilItIsEnded)
{
    WriteWav("A.WAV", Pattern(441 * 20));
    for (const std::uint32_t fade : { 100u, 0u }) {
        SCOPED_TRACE(fade);
        // Registered anew in each round, because the clear-out also deletes the sounds.
        Register("MUSIC", "A.WAV", Sound::kMusic | Sound::kLoop);
        Register("STEP", "A.WAV", Sound::kEffect);
        SoundInstance* music = SoundManager().PlaySound("MUSIC", 0, false, true);
        ASSERT_NE(SoundManager().PlaySound("STEP", 0, true, true), nullptr);
        // The kept instance outlives the sound it was made from: the list of sounds is empty
        // afterwards, while the instance still plays.
        SoundManager().DeleteAllSoundsBut(music);
        ASSERT_EQ(SoundManager().PlayingList.Count(), 1u);
        EXPECT_TRUE(SoundManager().SoundList.IsEmpty());
        Tick(50);
        EXPECT_FALSE(music->IsStopped()) << "the kept music plays on";
        SoundManager().EndLeftOver(fade);
        if (fade > 0) {
            Tick(50);
            EXPECT_FALSE(music->IsStopped()) << "halfway through its fade";
            EXPECT_LT(music->GetAttenuation(), -10);
            // 50 + 60 = 110 ms is past the 100 ms fade, so this update stops the music and the
            // next deletes it. With a fade of 0 it must be gone without any update. The manager
            // deletes it in both rounds although it was not asked for with auto-delete.
            Tick(60);
            Tick(10);
        }
        EXPECT_TRUE(SoundManager().PlayingList.IsEmpty());
        SoundManager().EndLeftOver(fade); // nothing left over: nothing happens
    }
    // Taken by a later clear-out, it is not ended twice.
    Register("MUSIC", "A.WAV", Sound::kMusic | Sound::kLoop);
    SoundManager().DeleteAllSoundsBut(SoundManager().PlaySound("MUSIC", 0, false, true));
    // This deletes the kept instance, so the manager must also forget it; otherwise EndLeftOver
    // would reach for a deleted object.
    SoundManager().DeleteAllSounds();
    SoundManager().EndLeftOver(0);
    EXPECT_TRUE(SoundManager().PlayingList.IsEmpty());
}

TEST_F(SoundTest, FreeingKeepsGlobalSoundsAndSelectsByFlags)
{
    WriteWav("A.WAV", Pattern(441));
    Register("G", "A.WAV", Sound::kMusic | Sound::kGlobal);
    Register("E", "A.WAV", Sound::kEffect);
    Register("V", "A.WAV", Sound::kVoice);
    SoundManager().PlaySound("G", 0, false, true);
    SoundManager().PlaySound("E", 0, false, true);
    SoundManager().FreeSoundsWithFlags(Sound::kEffect | Sound::kVoice);
    EXPECT_TRUE(SoundManager().HasSound("G"));
    EXPECT_FALSE(SoundManager().HasSound("E"));
    EXPECT_FALSE(SoundManager().HasSound("V"));
    // Freeing a sound takes its instances with it: the one playing E is gone, and only the one
    // playing G is left.
    EXPECT_EQ(SoundManager().PlayingList.Count(), 1u);
    SoundManager().FreeNonGlobalSounds();
    EXPECT_EQ(SoundManager().SoundList.Count(), 1u);
    EXPECT_EQ(SoundManager().PlayingList.Count(), 1u);
}

TEST_F(SoundTest, ReleaseAndRestoreResumePausedInstancesOnly)
{
    WriteWav("A.WAV", Pattern(4410));
    Register("A", "A.WAV", Sound::kEffect | Sound::kLoop);
    SoundInstance* playing = SoundManager().PlaySound("A", 0, false, true);
    SoundInstance* stopped = SoundManager().PlaySound("A", 0, false, true);
    // Stopped before the release, so that the restore has one instance to resume and one to leave
    // alone.
    stopped->Stop();
    Tick(30);

    SoundManager().ReleaseData();
    // A second release must do nothing. In particular it must not lose which instances the first
    // one paused, since the restore resumes those.
    SoundManager().ReleaseData();
    EXPECT_EQ(ActiveSoundDevice, nullptr);
    EXPECT_FALSE(env.platform.sound->IsActive());
    EXPECT_TRUE(playing->IsPaused());
    EXPECT_EQ(playing->GetBuffer(), nullptr);

    SoundManager().RestoreData();
    // Restoring twice is harmless as well: the instance that was resumed keeps playing.
    SoundManager().RestoreData();
    EXPECT_TRUE(env.platform.sound->IsActive());
    ASSERT_NE(playing->GetBuffer(), nullptr);
    EXPECT_FALSE(playing->IsPaused());
    std::uint32_t status = 0;
    ASSERT_EQ(playing->GetBuffer()->GetStatus(status), 0u);
    EXPECT_NE(status & platform::SoundBuffer::kStatusPlaying, 0u);
    // It goes on from where it was released, not from its start.
    EXPECT_GE(playing->GetPlayPosition(), 600u);
    EXPECT_TRUE(stopped->IsStopped());
    ASSERT_EQ(stopped->GetBuffer()->GetStatus(status), 0u);
    // The stopped instance gets a buffer again, but neither the playing nor the lost flag is set.
    EXPECT_EQ(status, 0u);
}

TEST_F(SoundTest, SoundActivatedWithoutADeviceBelongsToTheManagerOnce)
{
    WriteWav("A.WAV", Pattern(441));
    SoundManager().ReleaseData();
    ASSERT_EQ(ActiveSoundDevice, nullptr);
    auto* sound = new Sound("QUIET", AudioFolder.c_str(), "A.WAV", Sound::kEffect, 100.0f, 0.0f);
    sound->Activate();
    // A second activation must not enter the sound again, or the manager would delete it twice.
    sound->Activate();
    EXPECT_EQ(SoundManager().SoundList.Count(), 1u) << "listed once, and owned: the fixture's end deletes it";
    EXPECT_TRUE(SoundManager().HasSound("QUIET"));
    SoundManager().RestoreData();
}

TEST_F(SoundTest, SoundTableRoundTripsThroughABinaryFile)
{
    WriteWav("A.WAV", Pattern(441));
    Register("KEEP", "A.WAV", Sound::kEffect | Sound::kGlobal, 40.0f)->SetPan(-30.0f);
    Register("LATER", "A.WAV", Sound::kMusic | Sound::kLoop, 60.0f);
    const std::string folder = env.folder.Prefix();
    {
        // The block ends the writer's life before the same file is opened for reading.
        BinaryFile out;
        ASSERT_TRUE(out.Create(folder.c_str(), "SOUNDS.BIN", "Sounds"));
        SoundManager().Save(out);
        ASSERT_TRUE(out.Close());
    }
    // Emptied first, so that whatever is found after the load can only have come from the file.
    SoundManager().DeleteAllSounds();
    BinaryFile in;
    ASSERT_TRUE(in.Open(folder.c_str(), "SOUNDS.BIN"));
    SoundManager().Load(in);
    EXPECT_FALSE(in.HasError());
    ASSERT_EQ(SoundManager().SoundList.Count(), 2u);
    auto* keep = static_cast<Sound*>(SoundManager().SoundList.Find("KEEP"));
    auto* later = static_cast<Sound*>(SoundManager().SoundList.Find("LATER"));
    ASSERT_TRUE(keep && later);
    EXPECT_FLOAT_EQ(keep->GetVolume(), 40.0f);
    EXPECT_FLOAT_EQ(keep->GetPan(), -30.0f);
    EXPECT_EQ(keep->GetFlags(), Sound::kEffect | Sound::kGlobal);
    EXPECT_EQ(keep->GetFileName(), "A.WAV");
    EXPECT_NE(keep->GetBuffer(), nullptr); // a GLOBAL sound is activated at once
    EXPECT_EQ(later->GetBuffer(), nullptr); // the others wait for their instances
    EXPECT_EQ(later->GetFlags(), Sound::kMusic | Sound::kLoop);
    SoundInstance* instance = SoundManager().PlaySound("LATER", 0, true, true);
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance->GetBuffer(), nullptr); // read from the file by the instance itself
}

} // namespace
} // namespace engine
