#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace rg {

class AudioSource;
class GameObject;
class Image;
class RectTransform;

// The options panel: switches for sound effects, music and vibration, stored as 1 (on) or
// 0 (off) and applied at every scene start. A switch is on in the scene's look (background
// togleBaseColor, handle on its on side); off is a white background with the handle mirrored.
// Opening the panel pauses the game and opens the advertising service's settings screen.
class Options : public Component {
    RG_COMPONENT(Options)

public:
    Ref<GameObject> optionPanel;
    Color togleBaseColor{0.33f, 0.80f, 0.42f, 1};  // the switches' background when on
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

private:
    void LoadOptions();
};

}  // namespace rg
