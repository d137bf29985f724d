// perturbedsteps, perturbedruns, perturbedpair, perturbedrunspair - the passes of perturbedpoint in x87
// assembly (engine/deep/perturbed_point.h).
//
// Between passes of one point the x87 stack holds zz zr zi (zz = |z|^2 on top). A pass:
//   runs only: at an odd m, the longest run from m valid for zz (its squared
//   radius above zz) and no longer than the steps left; if there is one,
//       t = (A + (D dc)) + (C z),  u = B + (E dc),  z = (t z) + (u dc)
//   with every complex product formed as (re re - im im, re im + im re);
//   otherwise one step z = (z (2 Z_m + z)) + dc;
//   then, at the new m: f = Z_m + z, s = |f|^2; s > 4 and s >= escapelimit:
//   escaped; zz = |z|^2; s < zz or m = last: rebase (z = f, zz = s, m = 0).
//   After a run, which never ends in an escape or a rebasing, only zz and
//   m = last; after a step, zz first: below the orbit's quiet bound at m
//   (reference_orbit.h) neither test would pass, and only m = last is left.
// Every value read from the orbit or the runs' A and B is a split pair (hi,
// lo), loaded as hi and added lo: the long double it stands for. dc and the
// runs' C, D and E are doubles, multiplied straight from memory.
//
// std::int64_t perturbed...(TPerturbedState* p, std::int64_t passes): p in rdi,
// passes in rsi (perturbedruns: the steps in a row that end a call in rdx,
// kept in r13 and counted in r12). Registers: rax m, rdx n, r8 Z, r9 starts,
// r10 radii, r11 runs, rbx the n from which the steps left may cut a run
// short; rcx, r14, r15 scratch. A split orbit point is 64 bytes (re, im, then
// 2 re, 2 im, split), a split run 112 (A, B split, C, D, E doubles, each re
// then im).
    .intel_syntax noprefix

    // TPerturbedState
    .set ZR, 0                 // long doubles
    .set ZI, 16
    .set ZZ, 32
    .set S, 48
    .set ESCAPEAT, 64
    .set M, 80                 // 64-bit integers and pointers
    .set N, 88
    .set NITMAX, 96
    .set LAST, 104
    .set ORBIT, 112
    .set DCR, 120              // doubles
    .set DCI, 128
    .set STARTS, 136
    .set RUNSTARTS, 144
    .set RADII, 152
    .set RUNS, 160
    .set QUIET, 168
    .set LONGEST, 176
    .set LENGTHS, 184
    .set STATE, 192            // its size: the second state of a pair

    .section .rodata
    .p2align 2
.Lfour:
    .float 4.0

    // Push the long double split at base + offset.
    .macro split base, offset
    fld qword ptr [\base + \offset]
    fadd qword ptr [\base + \offset + 8]
    .endm

    // Push |z|^2 of the z whose zr zi are at st(re), st(re + 1) (im = re + 2:
    // zi's place once zr^2 is pushed).
    .macro squared re, im
    fld st(\re)
    fmul st(0), st(0)
    fld st(\im)
    fmul st(0), st(0)
    faddp st(1), st(0)
    .endm

    // One step z <- (z (2 Z_m + z)) + dc of the point whose zr zi are on top
    // (four more registers taken at most), the orbit's point at m at address
    // `point`, the point's state at rdi + at.
    .macro exactstep point, at
    split \point, 32
    fadd st(0), st(1)          // ar zr zi
    split \point, 48
    fadd st(0), st(3)          // ai ar zr zi
    fld st(2)
    fmul st(0), st(2)          // zr ar, ai ar zr zi
    fld st(4)
    fmul st(0), st(2)          // zi ai, zr ar, ai ar zr zi
    fsubp st(1), st(0)
    fadd qword ptr [rdi + \at + DCR] // nr ai ar zr zi
    fxch st(3)
    fmulp st(1), st(0)         // zr ai, ar nr zi
    fxch st(3)
    fmulp st(1), st(0)         // zi ar, nr (zr ai)
    faddp st(2), st(0)         // nr (zr ai + zi ar)
    fxch st(1)
    fadd qword ptr [rdi + \at + DCI]
    fxch st(1)                 // zr zi
    .endm

    // ti tr zr zi <- (t z)r (t z)i: t z, in z's place.
    .macro timesz
    fld st(1)
    fmul st(0), st(3)          // tr zr
    fld st(1)
    fmul st(0), st(5)          // ti zi, tr zr, ti tr zr zi
    fsubp st(1), st(0)         // (tr zr - ti zi) ti tr zr zi
    fxch st(2)
    fmulp st(4), st(0)         // ti (tr zr - ti zi) zr (tr zi)
    fmulp st(2), st(0)         // (tr zr - ti zi) (ti zr) (tr zi)
    fxch st(1)
    faddp st(2), st(0)         // (tr zr - ti zi) (tr zi + ti zr)
    .endm

    // ui ur wr wi <- (w + u dc): adds u dc to w, dc the state's at rdi + at
    // (six registers taken at most).
    .macro plusudc at
    fld st(1)
    fmul qword ptr [rdi + \at + DCR] // ur dcr
    fld st(1)
    fmul qword ptr [rdi + \at + DCI] // ui dci, ur dcr, ui ur wr wi
    fsubp st(1), st(0)
    faddp st(3), st(0)         // ui ur (wr + (ur dcr - ui dci)) wi
    fmul qword ptr [rdi + \at + DCR] // ui dcr
    fxch st(1)
    fmul qword ptr [rdi + \at + DCI] // ur dci, ui dcr, nr wi
    faddp st(1), st(0)
    faddp st(2), st(0)         // nr ni
    .endm

    // z <- ((A + D dc) + C z) z + (B + E dc) dc by the run at address `run`,
    // for the point whose zr zi are on top (four more registers taken at
    // most), its state at rdi + at. Most runs keep D and E as 0 (bla_table.h):
    // z <- (A + C z) z + B dc then gives the same bits with six products
    // fewer. rcx is scratch.
    .macro applyrun run, at
    mov rcx, [\run + 80]
    or rcx, [\run + 88]
    or rcx, [\run + 96]
    or rcx, [\run + 104]
    jz .L\@_linear
    fld qword ptr [rdi + \at + DCR]
    fmul qword ptr [\run + 80] // Dr dcr, zr zi
    fld qword ptr [rdi + \at + DCI]
    fmul qword ptr [\run + 88] // Di dci, Dr dcr
    fsubp st(1), st(0)
    split \run, 0
    faddp st(1), st(0)         // Ar + (Dr dcr - Di dci), zr zi
    fld qword ptr [rdi + \at + DCI]
    fmul qword ptr [\run + 80] // Dr dci
    fld qword ptr [rdi + \at + DCR]
    fmul qword ptr [\run + 88] // Di dcr, Dr dci, (Ar + ...) zr zi
    faddp st(1), st(0)
    split \run, 16
    faddp st(1), st(0)         // (Ai + ...) (Ar + ...) zr zi
    fld st(2)
    fmul qword ptr [\run + 64] // Cr zr
    fld st(4)
    fmul qword ptr [\run + 72] // Ci zi, Cr zr, (Ai + ...) (Ar + ...) zr zi
    fsubp st(1), st(0)
    faddp st(2), st(0)         // (Ai + ...) tr zr zi
    fld st(3)
    fmul qword ptr [\run + 64] // Cr zi
    fld st(3)
    fmul qword ptr [\run + 72] // Ci zr, Cr zi, (Ai + ...) tr zr zi
    faddp st(1), st(0)
    faddp st(1), st(0)         // ti tr zr zi
    timesz
    fld qword ptr [rdi + \at + DCR]
    fmul qword ptr [\run + 96] // Er dcr
    fld qword ptr [rdi + \at + DCI]
    fmul qword ptr [\run + 104] // Ei dci, Er dcr
    fsubp st(1), st(0)
    split \run, 32
    faddp st(1), st(0)         // ur, t z
    fld qword ptr [rdi + \at + DCI]
    fmul qword ptr [\run + 96] // Er dci
    fld qword ptr [rdi + \at + DCR]
    fmul qword ptr [\run + 104] // Ei dcr, Er dci, ur, t z
    faddp st(1), st(0)
    split \run, 48
    faddp st(1), st(0)         // ui ur, t z
    jmp .L\@_udc
.L\@_linear:                   // t = A + C z, z = (t z) + (B dc)
    fld st(0)
    fmul qword ptr [\run + 64] // Cr zr
    fld st(2)
    fmul qword ptr [\run + 72] // Ci zi, Cr zr, zr zi
    fsubp st(1), st(0)
    split \run, 0
    faddp st(1), st(0)         // tr zr zi
    fld st(2)
    fmul qword ptr [\run + 64] // Cr zi
    fld st(2)
    fmul qword ptr [\run + 72] // Ci zr, Cr zi, tr zr zi
    faddp st(1), st(0)
    split \run, 16
    faddp st(1), st(0)         // ti tr zr zi
    timesz
    split \run, 32
    split \run, 48             // ui = Bi, ur = Br, t z
.L\@_udc:
    plusudc \at
    .endm

    // Pushes s = |Z_m + z|^2 (z on top, the orbit's point at m at address
    // `point`) and jumps to `escaped` if s passes the escape test: s > 4 and
    // s >= escapelimit (the state's, at rdi + at).
    .macro escapetest point, at, escaped
    split \point, 0
    fadd st(0), st(1)
    fmul st(0), st(0)          // fr^2, zr zi
    split \point, 16
    fadd st(0), st(3)
    fmul st(0), st(0)
    faddp st(1), st(0)         // s zr zi
    fld dword ptr [rip + .Lfour]
    fcomip st(0), st(1)        // 4 < s (unordered sets parity)
    jae .L\@_inside
    jp .L\@_inside
    fld tbyte ptr [rdi + \at + ESCAPEAT]
    fcomip st(0), st(1)        // escapelimit <= s
    jbe \escaped
.L\@_inside:
    .endm

    // rcx = j for a point at m = 1 + 2j where the table has runs; else jumps
    // to `none`.
    .macro runsfrom m, at, none
    test \m, 1
    jz \none                   // runs start at odd m only (m = 0 included)
    mov rcx, \m
    shr rcx, 1
    cmp rcx, [rdi + \at + RUNSTARTS]
    jae \none
    .endm

    // With zz on top of the point's zr zi and rcx = j from runsfrom: r15 = the
    // longest run from m valid for zz and no longer than the steps left, r14 =
    // its length; jumps to `none` if there is none. zz stays on top. The
    // table's starts, radii and runs are in r9, r10, r11, and rbx holds the n
    // above which the steps left may be fewer than the longest run's; rcx,
    // r14 and r15 are scratch.
    .macro longestrun at, n, none
    mov r14, [r9 + rcx*8]      // the radii from m, shortest run first
    lea r15, [r10 + r14*8]
    fld qword ptr [r15]
    fcomip st(0), st(1)        // the shortest run's radius^2 > zz (unordered: no)
    jbe \none                  // if it does not hold, none does
.L\@_climb:
    add r15, 8
    fld qword ptr [r15]
    fcomip st(0), st(1)        // the next one's (the radii from m end in a 0)
    ja .L\@_climb
    sub r15, r10
    shr r15, 3                 // the first radius that does not hold
    sub r14, rcx               // the shortest run's index in runs
    sub r15, rcx               // 1 + the longest valid run's
    mov rcx, [rdi + \at + LENGTHS]
    cmp \n, rbx
    jg .L\@_near
.L\@_fits:
    movsxd r14, dword ptr [rcx + r15*4 - 4] // its length
    imul r15, r15, 112
    lea r15, [r11 + r15 - 112] // the run
    jmp .L\@_found
.L\@_near:                     // the longest valid run within the steps left
    movsxd rbx, dword ptr [rcx + r15*4 - 4]
    add rbx, \n
    cmp rbx, [rdi + \at + NITMAX]
    jle .L\@_within
    dec r15
    cmp r15, r14
    jg .L\@_near
    mov rbx, [rdi + \at + NITMAX]
    sub rbx, [rdi + \at + LONGEST]
    jmp \none
.L\@_within:
    mov rbx, [rdi + \at + NITMAX]
    sub rbx, [rdi + \at + LONGEST]
    jmp .L\@_fits
.L\@_found:
    .endm

    .macro perturbedkernel name, runs
    .globl \name
    .type \name, @function
\name:
    push r14
    push r15
.if \runs
    push r12
    push r13
    push rbx
    mov r13, rdx               // steps in a row that end the call
    xor r12d, r12d             // steps in a row so far
    mov rbx, [rdi + NITMAX]
    sub rbx, [rdi + LONGEST]
.endif
    mov rax, [rdi + M]
    mov rdx, [rdi + N]
    mov r8, [rdi + ORBIT]
    mov r9, [rdi + STARTS]
    mov r10, [rdi + RADII]
    mov r11, [rdi + RUNS]
    fld tbyte ptr [rdi + ZI]
    fld tbyte ptr [rdi + ZR]
    fld tbyte ptr [rdi + ZZ]   // zz zr zi
.L\@_loop:
    cmp rdx, [rdi + NITMAX]
    jge .L\@_limit
.if \runs
    cmp r12, r13
    jae .L\@_switch
.endif
    sub rsi, 1
    jl .L\@_paused
.if \runs
    runsfrom rax, 0, .L\@_step
    longestrun 0, rdx, .L\@_step
    xor r12d, r12d
    fstp st(0)                 // zr zi
    applyrun r15, 0
    add rax, r14
    add rdx, r14
    // A run never ends in an escape or a rebasing: only the orbit's end is
    // looked at, and |z|^2 formed for the next lookup.
    cmp rax, [rdi + LAST]
    je .L\@_check
    squared 0, 2               // zz zr zi
    jmp .L\@_loop
.endif
.L\@_step:
    // ---- one step: zz zr zi
.if \runs
    inc r12
.endif
    fstp st(0)
    mov rcx, rax
    shl rcx, 6
    add rcx, r8
    exactstep rcx, 0
    inc rax
    inc rdx
    // |z|^2 below the orbit's quiet bound at the new m: no escape, no rebasing.
    squared 0, 2               // zz zr zi
    mov r14, [rdi + QUIET]
    fld qword ptr [r14 + rax*8]
    fcomip st(0), st(1)        // quiet > zz (unordered: look)
    jbe .L\@_look
    cmp rax, [rdi + LAST]
    jne .L\@_loop
.L\@_look:
    fstp st(0)                 // zr zi
.L\@_check:
    // ---- escape and rebasing at the new m: zr zi
    mov rcx, rax
    shl rcx, 6
    add rcx, r8
    escapetest rcx, 0, .L\@_escaped
    squared 1, 3               // zz s zr zi
    fcomi st(0), st(1)         // s < zz (unordered: no)
    ja .L\@_rebase
    cmp rax, [rdi + LAST]
    je .L\@_rebase
    fstp st(1)                 // zz zr zi
    jmp .L\@_loop
.L\@_rebase:                   // z = f, formed again by the same additions, zz = s
    fstp st(0)                 // s zr zi
    fxch st(1)
    split rcx, 0
    faddp st(1), st(0)         // fr s zi
    fxch st(2)
    split rcx, 16
    faddp st(1), st(0)         // fi s fr
    fxch st(2)
    fxch st(1)                 // s fr fi: zz zr zi again
    xor eax, eax
    jmp .L\@_loop
.L\@_escaped:                  // s zr zi
    fstp tbyte ptr [rdi + S]
    fstp tbyte ptr [rdi + ZR]
    fstp tbyte ptr [rdi + ZI]
    mov [rdi + M], rax
    mov [rdi + N], rdx
    mov eax, 1
    jmp .L\@_end
.L\@_limit:                    // zz zr zi
    xor ecx, ecx
    jmp .L\@_store
.L\@_switch:
    mov ecx, 3
    jmp .L\@_store
.L\@_paused:
    mov ecx, 2
.L\@_store:
    fstp tbyte ptr [rdi + ZZ]
    fstp tbyte ptr [rdi + ZR]
    fstp tbyte ptr [rdi + ZI]
    mov [rdi + M], rax
    mov [rdi + N], rdx
    mov rax, rcx
.L\@_end:
.if \runs
    pop rbx
    pop r13
    pop r12
.endif
    pop r15
    pop r14
    ret
    .size \name, .-\name
    .endm

// perturbedpair, perturbedrunspair: two points side by side. One pass of one
// point is a chain of dependent operations whose latency, not their number,
// bounds a single point (a step's above all); the other point's chain fills
// the waits. p in rdi points at two TPerturbedState, A at 0 and B at STATE
// (sharing one orbit and table), passes in rsi counts rounds (one pass of
// each). Between passes the stack holds zr zi of the point about to pass,
// then zr zi of the other: a pass takes four more registers at most, and the
// point's zz is formed where its pass looks for a run. Registers: rax mA, rdx
// nA, r12 mB, r13 nB, r8 Z, r9 starts, r10 radii, r11 runs, rbx as alone;
// rcx, r14, r15 scratch. Returns 4 * (0 for A, 1 for B) + perturbedlimit or
// perturbedescaped for the point that ended, + perturbedswitch for one that
// has taken a run, or perturbedpaused; both states are written back, zz
// included.

    // One pass of the point on top, its state at p + at, m and n in the
    // registers given: exactly a pass of perturbedsteps, or with runs of
    // perturbedruns.
    .macro pairpass at, m, n, limit, escaped, switch, runs
    cmp \n, [rdi + \at + NITMAX]
    jge \limit
.if \runs
    runsfrom \m, \at, .L\@_step
    squared 0, 2               // zz zr zi, other
    longestrun \at, \n, .L\@_none
    fstp st(0)
    applyrun r15, \at
    add \m, r14
    add \n, r14
    mov rcx, \m
    shl rcx, 6
    add rcx, r8                // the orbit at the new m
    cmp \m, [rdi + \at + LAST]
    jne \switch               // after a run the point goes on alone
    jmp .L\@_look
.L\@_none:
    fstp st(0)
.endif
.L\@_step:
    mov rcx, \m
    shl rcx, 6
    add rcx, r8
    exactstep rcx, \at          // with the other's zr zi below: all eight at most
    inc \m
    inc \n
    add rcx, 64                // the orbit at the new m
    squared 0, 2               // zz zr zi, other
    mov r14, [rdi + \at + QUIET]
    fld qword ptr [r14 + \m*8]
    fcomip st(0), st(1)        // quiet > zz: no escape, no rebasing (unordered: look)
    fstp st(0)
    jbe .L\@_look
    cmp \m, [rdi + \at + LAST]
    jne .L\@_done
.L\@_look:
    escapetest rcx, \at, \escaped
    squared 1, 3               // zz s zr zi
    fcomip st(0), st(1)        // s < zz (unordered: no)
    fstp st(0)                 // zr zi, other
    ja .L\@_rebase
    cmp \m, [rdi + \at + LAST]
    jne .L\@_done
.L\@_rebase:                   // z = f, formed again by the same additions
    split rcx, 0
    faddp st(1), st(0)
    split rcx, 16
    faddp st(2), st(0)         // fr fi, other
    xor \m, \m
.L\@_done:
    .endm

    // zr zi of one point, zr zi of the other <-> the other's, then the one's.
    .macro pairswap
    fxch st(2)
    fxch st(1)
    fxch st(3)
    fxch st(1)
    .endm

    // Writes back zz, zr and zi of the point on top, its state at p + at.
    .macro pairstore at
    squared 0, 2
    fstp tbyte ptr [rdi + \at + ZZ]
    fstp tbyte ptr [rdi + \at + ZR]
    fstp tbyte ptr [rdi + \at + ZI]
    .endm

    .macro pairkernel name, runs
    .globl \name
    .type \name, @function
\name:
    push r12
    push r13
    push r14
    push r15
    push rbx
    mov rbx, [rdi + NITMAX]
    sub rbx, [rdi + LONGEST]   // both points have the same limit
    mov rax, [rdi + M]
    mov rdx, [rdi + N]
    mov r12, [rdi + STATE + M]
    mov r13, [rdi + STATE + N]
    mov r8, [rdi + ORBIT]
    mov r9, [rdi + STARTS]
    mov r10, [rdi + RADII]
    mov r11, [rdi + RUNS]
    fld tbyte ptr [rdi + STATE + ZI]
    fld tbyte ptr [rdi + STATE + ZR]
    fld tbyte ptr [rdi + ZI]
    fld tbyte ptr [rdi + ZR]   // zrA ziA zrB ziB
.L\name\()_loop:
    sub rsi, 1
    jl .L\name\()_paused
    pairpass 0, rax, rdx, .L\name\()_limitA, .L\name\()_escapedA, .L\name\()_switchA, \runs
    pairswap                   // zrB ziB zrA ziA
    pairpass STATE, r12, r13, .L\name\()_limitB, .L\name\()_escapedB, .L\name\()_switchB, \runs
    pairswap
    jmp .L\name\()_loop
.L\name\()_paused:             // zrA ziA zrB ziB
    mov ecx, 2
    jmp .L\name\()_storeAB
.L\name\()_limitA:
    xor ecx, ecx
    jmp .L\name\()_storeAB
.L\name\()_switchA:
    mov ecx, 3
    jmp .L\name\()_storeAB
.L\name\()_escapedA:           // s zrA ziA zrB ziB
    fstp tbyte ptr [rdi + S]
    mov ecx, 1
.L\name\()_storeAB:
    pairstore 0
    pairstore STATE
    jmp .L\name\()_end
.L\name\()_limitB:             // zrB ziB zrA ziA
    mov ecx, 4
    jmp .L\name\()_storeBA
.L\name\()_switchB:
    mov ecx, 7
    jmp .L\name\()_storeBA
.L\name\()_escapedB:           // s zrB ziB zrA ziA
    fstp tbyte ptr [rdi + STATE + S]
    mov ecx, 5
.L\name\()_storeBA:
    pairstore STATE
    pairstore 0
.L\name\()_end:
    mov [rdi + M], rax
    mov [rdi + N], rdx
    mov [rdi + STATE + M], r12
    mov [rdi + STATE + N], r13
    mov rax, rcx
    pop rbx
    pop r15
    pop r14
    pop r13
    pop r12
    ret
    .size \name, .-\name
    .endm

    .text
    perturbedkernel perturbedsteps, 0
    perturbedkernel perturbedruns, 1
    pairkernel perturbedpair, 0
    pairkernel perturbedrunspair, 1

    .section .note.GNU-stack,"",@progbits
