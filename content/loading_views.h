#pragma once
// Pieces of the loading and matching screens: a bar with its percent label, and the opponents'
// rows of the matching screen filled with random names, levels and pictures.

#include "content/ui_builder.h"

namespace sp::content {

struct BarWidgets {
    Image& bar;
    Label& label;
};
BarWidgets build_bar(const Ui& ui, Object& parent, const std::string& caption = "0%");

// Wires a bar into any loader with `loadingBar` and `Loadingpercent`.
template <class Loader>
void build_timed_bar(const Ui& ui, Object& parent, Loader& loader) {
    BarWidgets w = build_bar(ui, parent);
    loader.loadingBar = &w.bar;
    loader.Loadingpercent = &w.label;
}

void build_opponent_rows(const Ui& ui, Object& matching);

}  // namespace sp::content
