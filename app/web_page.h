#pragma once
// The web page's view into the running game: Module._strikepoint_snapshot() in the browser's
// console (and the page's own test) returns the scripted-session snapshot of the world the page
// plays, as JSON. Natively there is nothing to expose.

namespace sp {
class World;
}

namespace sp::app {

void expose_to_page(World& world);

}  // namespace sp::app
