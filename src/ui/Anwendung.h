#pragma once

// Names the application, gives it its version record and the font of its controls; runs before
// the window is created.
void AnwendungEinrichten();
