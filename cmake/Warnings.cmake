# Every target of ours links orvelle_warnings; third-party headers stay quiet as system includes.
add_library(orvelle_warnings INTERFACE)
target_compile_options(orvelle_warnings INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
if(ORVELLE_WERROR)
    target_compile_options(orvelle_warnings INTERFACE -Werror)
endif()
if(ORVELLE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC's dynamic type check of a call through a member function pointer reads the object
        # from a register it set only for a virtual function, so a call of a plain member of a
        # polymorphic class reads whatever the register held and reports a bad address.
        add_compile_options(-fno-sanitize=vptr)
    endif()
endif()
