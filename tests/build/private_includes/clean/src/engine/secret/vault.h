#pragma once
// The public face of the folder.
