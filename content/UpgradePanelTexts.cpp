/*
 * Polls the upgrades and the player's gold each frame and writes the result into the widgets of
 * each row. Refresh reads prices and levels from the upgrade itself, while Detail turns the row's
 * effect table into a sentence.
 */
#include "content/UpgradePanelTexts.h"

#include <cstdio>

#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "upgrades/InheritUpgradeBase.h"

namespace rg {

void UpgradePanelTexts::Update() {
    Refresh();
}

void UpgradePanelTexts::Refresh() {
    GameManager* gm = GameManager::Instance();
    // Without a manager the gold counts as 0, so any upgrade with a positive price is shown as
    // unaffordable.
    const double gold = gm ? gm->baseCash : 0;
    for (Row& row : rows) {
        InheritUpgradeBase* u = row.upgrade.get();
        // A row whose upgrade is gone keeps its last texts and button state.
        if (!u) continue;
        const bool max = u->IsMaxLevel();
        if (Text* t = row.price.get())
            t->SetText(max ? "Max" : GameCurrencyFormatter::GetCurrencyString(u->CurrentPrice()));
        if (Button* b = row.button.get()) b->SetInteractable(!max && gold >= u->CurrentPrice());
        if (Text* t = row.detail.get()) t->SetText(Detail(u->level, row.effects, row.effect));
    }
}

std::string UpgradePanelTexts::Detail(int level, const std::vector<double>& effects, Effect effect) {
    // The index must lie inside the table; the callers below check it first.
    auto value = [&](std::size_t i) {
        const double v = effects[i];
        char buf[32];
        switch (effect) {
            case Effect::Percent:
                std::snprintf(buf, sizeof buf, "+%g%%", v);
                return std::string(buf);
            case Effect::GoldPerHour:
                return GameCurrencyFormatter::GetCurrencyString(v) + "/h";
            case Effect::Speed:
                std::snprintf(buf, sizeof buf, "speed x%.2f", v);
                return std::string(buf);
        }
        return std::string();
    };
    std::string out = "Level " + std::to_string(level + 1);
    // Levels count from 0 but read from 1. A level outside the table yields just "Level 4" for
    // level 3 with three effects.
    if (level < 0 || static_cast<std::size_t>(level) >= effects.size()) return out;
    const auto at = static_cast<std::size_t>(level);
    out += ": " + value(at);
    if (effect == Effect::Percent) out += " gold";
    if (at + 1 < effects.size()) {
        std::string next = value(at + 1);
        // "speed x1.54" reads "x1.54" after the first.
        if (effect == Effect::Speed) next = next.substr(next.find('x'));
        out += ", next " + next;
    } else {
        // The table's length decides this, not IsMaxLevel, so the table needs one entry per
        // upgrade level to agree with the "Max" price.
        out += ", the top step";
    }
    return out;
}

void UpgradePanelTexts::RemapRefs(const RefRemap& remap) {
    // Each reference a row holds has to be passed on here, including any added to Row later.
    for (Row& row : rows) {
        remap(row.upgrade);
        remap(row.button);
        remap(row.price);
        remap(row.detail);
    }
}

}  // namespace rg
