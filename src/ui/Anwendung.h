#pragma once

// Names the application and gives it its version record.
void AnwendungEinrichten();
