// kvPerception_Install: puts this library's engine under the core's molecules, which perceive
// themselves on demand through it. A program, library entry or test program that perceives
// molecules calls it once as it starts, before the first molecule is perceived; perceiving
// without it is a hard error (kvErr2), never a silent lack of rings or stereo.
#pragma once

void kvPerception_Install();
