#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace rg {

class AudioSource;
class GameObject;
class Image;
class RectTransform;

// The options panel: switches for sound effects, music and vibration, stored as 1 (on) or
// 0 (off; a missing key is on) and applied at every scene start. The scene draws a switch on
// (background togleBaseColor, handle on its on side); off is togleOffColor with the handle
// mirrored. A switch always shows its state. Opening the panel pauses the game and opens the
// advertising service's settings screen.
class Options : public Component {
    RG_COMPONENT(Options)

public:
    Ref<GameObject> optionPanel;
    Color togleBaseColor{0.33f, 0.80f, 0.42f, 1};  // the switches' background when on
    // The background when off: grey, so that the white handle stands out on it.
    Color togleOffColor{0.55f, 0.57f, 0.62f, 1};
    Ref<Image> soundToggle;
    // The handles sit off-centre in their switch; mirroring the anchored x moves them across.
    Ref<RectTransform> soundHandle;
    Ref<Image> musicToggle;
    Ref<RectTransform> musicHandle;
    Ref<AudioSource> musicSource;
    Ref<Image> vibrationToggle;
    Ref<RectTransform> vibrationHandle;

    void Start() override;

    void OpenOptions();
    void CloseOptions();
    void ChangeSound();
    void ChangeMusic();
    void ChangeVibration();

    void RemapRefs(const RefRemap& remap) override;

    // The stored switches: the player's settings, which outlive a wipe of the progress.
    using StoredSwitches = std::vector<std::pair<std::string, int>>;
    static StoredSwitches Keep();
    static void Restore(const StoredSwitches& kept);

private:
    void LoadOptions();
    // Draws a switch as on or off: its background colour and the side of its handle.
    void ShowState(Image* toggle, RectTransform* handle, float onX, bool on) const;

    // Where each handle sits when its switch is on (the scene's look).
    float _soundOnX = 0, _musicOnX = 0, _vibrationOnX = 0;
    float _musicOnVolume = 1;  // the level's music volume, given back when music is turned on
};

}  // namespace rg
