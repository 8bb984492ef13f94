#pragma once
// The records screen: the totals (stars, levels won, time played, balls fired, hit rate, best combo,
// longest clear) and, eight levels a page, each level's best stars, score and time at every
// difficulty. The arrows (buttons, or Left and Right) turn the pages; Back and the back key lead to
// the welcome menu.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class LayerRecords : public engine::Layer {
public:
    static constexpr float kBackFade = 0.5f;
    static constexpr int kLevelsPerPage = 8;
    static constexpr int kPages = 6;  // levels 1 to 48

    static LayerRecords* create();
    static engine::Scene* scene();
    bool init() override;

    void showPage(int page);  // 0..kPages-1, wrapping
    int page() const { return page_; }
    void goBack();
    void keyBackClicked() override { goBack(); }

    // Minutes and seconds as the screen writes them: "m:ss".
    struct Clock {
        int minutes, seconds;
    };
    static Clock clockOf(int seconds) { return {seconds / 60, seconds % 60}; }

private:
    void buildTotals();
    engine::Node* page_node_ = nullptr;  // child: the table's current page
    int page_ = 0;
};
