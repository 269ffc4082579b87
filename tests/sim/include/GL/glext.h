// Simulated GL extension constants: the two capabilities beyond 1.1.
#ifndef TARNWICK_SIM_GLEXT_H
#define TARNWICK_SIM_GLEXT_H
#define GL_MULTISAMPLE 0x809D
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#endif
