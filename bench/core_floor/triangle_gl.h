// The GL half of the core-context floors: examples/triangle's picture (the
// same shaders, buffer and vertex array) drawn with functions loaded through
// the window system's own loader, so that the floors and the example show
// the same first frame.
#ifndef TARNWICK_BENCH_TRIANGLE_GL_H
#define TARNWICK_BENCH_TRIANGLE_GL_H

#include <GL/gl.h>
#include <GL/glext.h>

// Setup runs once with a GL context current and leaves its program, vertex array and clear colour
// as state of that context. Drawing takes no arguments and relies wholly on that state, so it must
// come after a setup that returned true, with the same context current and nothing rebound in
// between. The loaded entry points live only as locals of the setup; drawing gets by with calls
// that are linked directly.
typedef void (*TriangleProc)(void);
typedef TriangleProc (*TriangleLoader)(const char *name);

// The cast is unchecked, so Fn must be the type that belongs to the name. A null from the loader
// stays null for the caller to test.
template <typename Fn>
static Fn triangle_proc(TriangleLoader load, const char *name) {
    return reinterpret_cast<Fn>(load(name));
}

// Compiles, links and binds everything; false when a function is missing
// or a shader does not build.
static bool triangle_setup(TriangleLoader load) {
    // With WGL, looked-up addresses belong to the current context, so the context that will draw
    // must be current before this point.
    auto create_shader = triangle_proc<PFNGLCREATESHADERPROC>(load, "glCreateShader");
    auto shader_source = triangle_proc<PFNGLSHADERSOURCEPROC>(load, "glShaderSource");
    auto compile_shader = triangle_proc<PFNGLCOMPILESHADERPROC>(load, "glCompileShader");
    auto get_shaderiv = triangle_proc<PFNGLGETSHADERIVPROC>(load, "glGetShaderiv");
    auto create_program = triangle_proc<PFNGLCREATEPROGRAMPROC>(load, "glCreateProgram");
    auto attach_shader = triangle_proc<PFNGLATTACHSHADERPROC>(load, "glAttachShader");
    auto bind_attrib = triangle_proc<PFNGLBINDATTRIBLOCATIONPROC>(load, "glBindAttribLocation");
    auto link_program = triangle_proc<PFNGLLINKPROGRAMPROC>(load, "glLinkProgram");
    auto use_program = triangle_proc<PFNGLUSEPROGRAMPROC>(load, "glUseProgram");
    auto gen_buffers = triangle_proc<PFNGLGENBUFFERSPROC>(load, "glGenBuffers");
    auto bind_buffer = triangle_proc<PFNGLBINDBUFFERPROC>(load, "glBindBuffer");
    auto buffer_data = triangle_proc<PFNGLBUFFERDATAPROC>(load, "glBufferData");
    auto gen_arrays = triangle_proc<PFNGLGENVERTEXARRAYSPROC>(load, "glGenVertexArrays");
    auto bind_array = triangle_proc<PFNGLBINDVERTEXARRAYPROC>(load, "glBindVertexArray");
    auto attrib_pointer = triangle_proc<PFNGLVERTEXATTRIBPOINTERPROC>(load, "glVertexAttribPointer");
    auto enable_attrib = triangle_proc<PFNGLENABLEVERTEXATTRIBARRAYPROC>(load, "glEnableVertexAttribArray");
    // Testing every pointer before the first call means a failed lookup returns with no GL object
    // created.
    if (!create_shader || !shader_source || !compile_shader || !get_shaderiv || !create_program ||
        !attach_shader || !bind_attrib || !link_program || !use_program || !gen_buffers || !bind_buffer ||
        !buffer_data || !gen_arrays || !bind_array || !attrib_pointer || !enable_attrib)
        return false;

    static const char *const vertex_source =
        "#version 330 core\n"
        "in vec2 position;\n"
        "in vec3 colour;\n"
        "out vec3 v_colour;\n"
        "void main() {\n"
        "    v_colour = colour;\n"
        "    gl_Position = vec4(position, 0.0, 1.0);\n"
        "}\n";
    static const char *const fragment_source =
        "#version 330 core\n"
        "in vec3 v_colour;\n"
        "out vec4 frag_colour;\n"
        "void main() { frag_colour = vec4(v_colour, 1.0); }\n";
    GLuint program = create_program();
    const char *const sources[2] = {vertex_source, fragment_source};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        GLuint shader = create_shader(kinds[i]);
        shader_source(shader, 1, &sources[i], nullptr);
        compile_shader(shader);
        // Starting at 0 makes a status query that writes nothing count as a failed compile.
        GLint ok = 0;
        get_shaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) return false;
        attach_shader(program, shader);
    }
    // Attribute locations take effect at the next link, so both must be set before it; 0 and 1
    // match the pointers set up below.
    bind_attrib(program, 0, "position");
    bind_attrib(program, 1, "colour");
    link_program(program);
    use_program(program);

    // Each row is x, y, then red, green, blue. The vertex shader passes positions through as clip
    // coordinates: in a 640 x 480 viewport x = -0.6 lands at (-0.6 + 1) / 2 * 640 = 128 pixels
    // from the left.
    static const float corners[] = {
        -0.6f, -0.5f, 1.0f, 0.0f, 0.0f,
         0.6f, -0.5f, 0.0f, 1.0f, 0.0f,
         0.0f,  0.6f, 0.0f, 0.0f, 1.0f,
    };
    GLuint array = 0, buffer = 0;
    gen_arrays(1, &array);
    // A core context has no default vertex array, so one must be bound before the attribute calls,
    // which record into it.
    bind_array(array);
    gen_buffers(1, &buffer);
    bind_buffer(GL_ARRAY_BUFFER, buffer);
    buffer_data(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // Each pointer call captures the buffer bound at that moment. The stride is 5 * 4 = 20 bytes
    // and colour starts at byte 8, so the second vertex's colour is read from byte 28.
    attrib_pointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    attrib_pointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void *>(2 * sizeof(float)));
    enable_attrib(0);
    enable_attrib(1);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    return true;
}

// Swapping is left to the caller, as it differs by window system.
static void triangle_draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

#endif
