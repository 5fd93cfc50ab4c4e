# Sanitizers apply to everything built here, JUCE included, so that the
# instrumented code and the runtime agree.
if(VELMORA_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(VELMORA_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VELMORA_SANITIZE STREQUAL "none")
    message(FATAL_ERROR "VELMORA_SANITIZE must be none, address or thread")
endif()
