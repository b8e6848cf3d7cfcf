#pragma once
// Private to this folder: a stand-in for a library-facing header.
