#pragma once
// Registers the sample interaction components of the toolkit (pointer tools, followers, contact
// behaviours, vehicles, water, captions and the demo panel). Calling it again is harmless.
void registerToolkitSampleTypes();
