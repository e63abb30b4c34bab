#pragma once

// Registers the front end's component and record types (and what they build on) with the engine.
void RegisterFrontendTypes();
